// The interface's GL program: rounded, shadowed, gradient rectangles, glyphs from the font
// atlas, and the game's icons, all as one instanced stream of UiQuad.
#pragma once

namespace Engine::Sdl {

const char* UiVertexShader();
const char* UiFragmentShader();

}  // namespace Engine::Sdl
