// The shaders are written once, in GLSL 3.30; each build compiles them in the dialect its GL
// speaks: desktop OpenGL 3.3, or OpenGL ES 3.0 (WebGL 2), which also wants precisions stated.
#pragma once

#include <string_view>

namespace Engine::Sdl {

#ifdef __EMSCRIPTEN__
inline constexpr std::string_view GLSL_HEADER =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp usampler2D;\n"
    "precision highp isampler2D;\n";
#else
inline constexpr std::string_view GLSL_HEADER = "#version 330 core\n";
#endif

// The source without its own #version line, which GLSL_HEADER takes the place of.
inline std::string_view ShaderBody(std::string_view source) {
  if (!source.starts_with("#version")) return source;
  const auto end = source.find('\n');
  return end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
}

}  // namespace Engine::Sdl
