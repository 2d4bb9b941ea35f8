#include "platform/sdl/GlRenderer.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sdl/CubeShader.h"

namespace Engine::Sdl {
namespace {

const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
layout(location = 4) in uint iKind;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vUv;
out vec4 vColor;
flat out uint vKind;
void main() {
  vec2 px = iRect.xy + aCorner * iRect.zw;
  gl_Position = vec4(px.x / uScreen.x * 2.0 - 1.0, 1.0 - px.y / uScreen.y * 2.0, 0.0, 1.0);
  vLocal = aCorner;
  vUv = iUv;
  vColor = iColor;
  vKind = iKind;
}
)";

// Icons are small distance-field drawings, so the game needs no picture files for its tools.
const char* UI_FS = R"(#version 330 core
in vec2 vLocal;
in vec4 vUv;
in vec4 vColor;
flat in uint vKind;
uniform sampler2D uFont;
out vec4 fragColor;
float Box(vec2 p, vec2 c, vec2 h, float angle) {
  float s = sin(angle), co = cos(angle);
  vec2 q = mat2(co, -s, s, co) * (p - c);
  vec2 d = abs(q) - h;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float Icon(int id, vec2 p) {
  if (id == 1) {  // hammer: a head across the top of a tilted handle
    vec2 q = mat2(cos(0.6), sin(0.6), -sin(0.6), cos(0.6)) * p;
    float handle = Box(q, vec2(0.0, -0.08), vec2(0.05, 0.32), 0.0);
    float head = Box(q, vec2(-0.04, 0.26), vec2(0.24, 0.1), 0.0);
    return min(handle, head);
  }
  if (id == 2) {  // brush: a tilted handle, its metal band and a pointed tuft
    vec2 q = mat2(cos(-0.6), sin(-0.6), -sin(-0.6), cos(-0.6)) * p;
    float handle = Box(q, vec2(0.0, 0.16), vec2(0.05, 0.26), 0.0);
    float band = Box(q, vec2(0.0, -0.14), vec2(0.09, 0.05), 0.0);
    float tuft = max(length(q - vec2(0.0, -0.22)) - 0.13, q.y + 0.2 - (0.13 - abs(q.x)) * 3.0);
    tuft = min(tuft, length(q - vec2(0.0, -0.26)) - 0.1);
    return min(min(handle, band), tuft);
  }
  if (id == 3) {  // heart
    p.y -= 0.08;
    p.x = abs(p.x);
    float lobe = length(p - vec2(0.16, 0.08)) - 0.2;
    float tip = Box(p, vec2(0.0, -0.12), vec2(0.2, 0.2), 0.785);
    return min(lobe, tip);
  }
  if (id == 4) return abs(length(p * vec2(1.4, 1.0)) - 0.3) - 0.07;   // zero
  if (id == 5) return abs(length(p) - 0.38) - 0.05;                   // two runs
  if (id == 6) return abs(max(abs(p.x), abs(p.y)) - 0.36) - 0.05;     // three or more
  if (id == 7) {  // gear
    float a = atan(p.y, p.x);
    float r = 0.3 + 0.07 * step(0.0, sin(a * 8.0));
    return max(length(p) - r, -(length(p) - 0.12));
  }
  return 1.0;
}
void main() {
  float alpha = 1.0;
  if (vKind == 1u) {
    alpha = texture(uFont, vec2(mix(vUv.x, vUv.z, vLocal.x), mix(vUv.y, vUv.w, vLocal.y))).r;
  } else if (vKind == 2u) {
    float d = Icon(int(vUv.x + 0.5), vec2(vLocal.x - 0.5, 0.5 - vLocal.y));
    alpha = 1.0 - smoothstep(-0.01, 0.01, d);
  }
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::array<char, 2048> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("shader link: ") + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

// A full grid hides most of its blocks behind its outer ones. Drawn nearest first, the hidden
// ones fail the depth test before their faces are shaded, which on a software renderer is
// the difference between a smooth and a sluggish 20 x 20 x 20 stage.
void SortFrontToBack(const glm::mat4& viewProjection, const std::vector<CubeInstance>& cubes,
                     std::vector<std::pair<float, std::uint32_t>>& keys, std::vector<CubeInstance>& out) {
  keys.resize(cubes.size());
  glm::vec4 row{viewProjection[0][2], viewProjection[1][2], viewProjection[2][2], viewProjection[3][2]};
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const glm::vec4& centre = cubes[i].model[3];
    keys[i] = {glm::dot(row, centre), static_cast<std::uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.resize(cubes.size());
  for (std::size_t i = 0; i < keys.size(); ++i) out[i] = cubes[keys[i].second];
}

struct GlRenderer::Gl {
  GLuint cubeProgram = 0, uiProgram = 0;
  GLuint cubeVao = 0, cubeMesh = 0, cubeInstances = 0;
  GLuint uiVao = 0, uiCorners = 0, uiInstances = 0;
  GLuint fontTexture = 0;
  GLint cubeViewProj = -1, cubeLight = -1;
  GLint uiScreen = -1, uiFont = -1;
  std::size_t cubeCapacity = 0, uiCapacity = 0;
  HintTextures hints;

  ~Gl() {
    glDeleteProgram(cubeProgram);
    glDeleteProgram(uiProgram);
    GLuint buffers[] = {cubeMesh, cubeInstances, uiCorners, uiInstances};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {cubeVao, uiVao};
    glDeleteVertexArrays(2, vaos);
    glDeleteTextures(1, &fontTexture);
  }
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string* error) {
  std::string fontError;
  auto fontFile = FontAtlas::FindFontFile(&fontError);
  if (!fontFile || !font_.Build(*fontFile, 64, &fontError)) {
    if (error) *error = "hintcube: " + fontError;
    return false;
  }
  gl_ = std::make_unique<Gl>();
  Gl& g = *gl_;
  g.cubeProgram = Link(CUBE_VS, CUBE_FS, error);
  g.uiProgram = g.cubeProgram ? Link(UI_VS, UI_FS, error) : 0;
  if (!g.cubeProgram || !g.uiProgram) return false;
  g.cubeViewProj = glGetUniformLocation(g.cubeProgram, "uViewProj");
  g.cubeLight = glGetUniformLocation(g.cubeProgram, "uLightDir");
  g.uiScreen = glGetUniformLocation(g.uiProgram, "uScreen");
  g.uiFont = glGetUniformLocation(g.uiProgram, "uFont");

  // Face pipeline: the two triangles of a unit square and a per-face stream.
  const float faceCorners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &g.cubeVao);
  glBindVertexArray(g.cubeVao);
  glGenBuffers(1, &g.cubeMesh);
  glBindBuffer(GL_ARRAY_BUFFER, g.cubeMesh);
  glBufferData(GL_ARRAY_BUFFER, sizeof(faceCorners), faceCorners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &g.cubeInstances);
  glBindBuffer(GL_ARRAY_BUFFER, g.cubeInstances);
  auto istride = static_cast<GLsizei>(sizeof(FaceInstance));
  for (int col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(1 + col);
    glVertexAttribPointer(1 + col, 4, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(offsetof(FaceInstance, model) + sizeof(glm::vec4) * col));
    glVertexAttribDivisor(1 + col, 1);
  }
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(FaceInstance, color)));
  glVertexAttribDivisor(5, 1);
  glEnableVertexAttribArray(6);
  glVertexAttribIPointer(6, 1, GL_UNSIGNED_INT, istride, reinterpret_cast<void*>(offsetof(FaceInstance, hint)));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribIPointer(7, 1, GL_UNSIGNED_INT, istride, reinterpret_cast<void*>(offsetof(FaceInstance, face)));
  glVertexAttribDivisor(7, 1);
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(FaceInstance, edge)));
  glVertexAttribDivisor(8, 1);

  // Interface pipeline: a unit quad and a per-rectangle stream.
  glGenVertexArrays(1, &g.uiVao);
  glBindVertexArray(g.uiVao);
  const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenBuffers(1, &g.uiCorners);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &g.uiInstances);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiInstances);
  auto ustride = static_cast<GLsizei>(sizeof(UiQuad));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiQuad, rect)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiQuad, uv)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiQuad, color)));
  glVertexAttribDivisor(3, 1);
  glEnableVertexAttribArray(4);
  glVertexAttribIPointer(4, 1, GL_UNSIGNED_INT, ustride, reinterpret_cast<void*>(offsetof(UiQuad, kind)));
  glVertexAttribDivisor(4, 1);
  glBindVertexArray(0);

  glGenTextures(1, &g.fontTexture);
  glBindTexture(GL_TEXTURE_2D, g.fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font_.coverage().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenerateMipmap(GL_TEXTURE_2D);

  if (!g.hints.Init(g.cubeProgram, *fontFile, error)) {
    if (error) *error = "hintcube: " + *error;
    return false;
  }
  glUseProgram(g.uiProgram);
  glUniform1i(g.uiFont, 0);
  glUseProgram(0);
  return true;
}

void GlRenderer::Draw(World& world, int width, int height) {
  Gl& g = *gl_;
  float uiScale = world.screen().width > 0 ? static_cast<float>(width) / static_cast<float>(world.screen().width) : 1.0f;
  ExtractFrame(world, font_, uiScale, batches_);
  drawCalls_ = 0;

  glViewport(0, 0, width, height);
  const glm::vec4& clear = batches_.clearColor;
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.fontTexture);
  g.hints.Bind();

  auto upload = [](GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) capacity = bytes * 2;
    // A fresh store every frame: writing into the one the previous frame still draws from
    // would make the driver wait for that frame to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  };

  SortFrontToBack(batches_.viewProjection, batches_.cubes, sortKeys_, sorted_);
  ExpandVisibleFaces(sorted_, batches_.viewDirection, faces_);
  if (!faces_.empty()) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(g.cubeProgram);
    glUniformMatrix4fv(g.cubeViewProj, 1, GL_FALSE, glm::value_ptr(batches_.viewProjection));
    glUniform3fv(g.cubeLight, 1, glm::value_ptr(batches_.lightDirection));
    glBindVertexArray(g.cubeVao);
    upload(g.cubeInstances, g.cubeCapacity, faces_.data(), faces_.size() * sizeof(FaceInstance));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(faces_.size()));
    ++drawCalls_;
  }
  if (!batches_.ui.empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.uiProgram);
    glUniform2f(g.uiScreen, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(g.uiVao);
    upload(g.uiInstances, g.uiCapacity, batches_.ui.data(), batches_.ui.size() * sizeof(UiQuad));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batches_.ui.size()));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace Engine::Sdl
