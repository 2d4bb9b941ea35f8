// The interface's GL programs: rounded, shadowed, gradient rectangles, glyphs from the font
// atlases and icons from the icon atlas, all from one instanced stream of UiQuad. The sources
// carry no version line: the renderer puts its own header (version, precision, KIND) first.
#pragma once

namespace Engine::Sdl {

const char* UiVertexShader();
// Compiled once per UiProgram with KIND set to its number.
const char* UiFragmentShader();

}  // namespace Engine::Sdl
