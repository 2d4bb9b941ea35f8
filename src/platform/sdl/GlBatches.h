// The renderer's batches: every cube of a frame (blocks with their face labels, voxels of
// finished models, break fragments) goes into one instanced draw, every piece of interface
// (rectangles, icons, glyphs) into another. So the draw call count stays a small constant
// however many blocks a stage has.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/render/Color.h"

namespace Engine::Sdl {

// What one face of a block shows: a number, an outline around it, in a colour.
enum class LabelOutline : std::uint8_t { None = 0, Ring = 1, Square = 2 };

// Packs one face: bits 0-6 number (0..99), 7-8 outline, 9 shown, 16-31 colour as RGB565.
std::uint32_t PackFace(bool shown, int number, LabelOutline outline, const Color& color);
// A bit of the packed face beside the label's: the face is drawn striped.
inline constexpr std::uint32_t FACE_STRIPES = 1u << 10;

struct CubeInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  std::uint32_t faces[6] = {0, 0, 0, 0, 0, 0};  // +x, -x, +y, -y, +z, -z
  float edge = 1.0f;  // strength of the darkened edge that keeps neighbouring blocks apart
  std::uint32_t coveredFaces = 0;  // bit f: face f lies against a whole neighbour, never seen
};

// One face of a cube as the GPU draws it: cubes are sent face by face, and only the faces
// that can be seen, which is a tenth of the corners of whole cubes for a full grid.
struct FaceInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  std::uint32_t hint = 0;  // PackFace value
  // Bits 0-2: 0..5 in the order of CubeInstance::faces; bits 8-9: quarter turns of the
  // number on the face (top and bottom faces turn theirs to read upright).
  std::uint32_t face = 0;
  float edge = 1.0f;
  float pad = 0.0f;
};

// The faces of the cubes, in cube order, that are neither covered nor turned away from a
// camera looking along viewDirection (world space; the camera is orthographic) whose screen
// up is screenUp.
void ExpandVisibleFaces(const std::vector<CubeInstance>& cubes, const glm::vec3& viewDirection,
                        std::vector<FaceInstance>& out, const glm::vec3& screenUp = glm::vec3(0.0f, 1.0f, 0.0f));
// How many quarter turns (counter-clockwise as seen from outside) the number on face f of a
// cube with this model matrix takes to read upright on a screen whose up is screenUp: side
// faces keep theirs with +y up; top and bottom faces, which have no up of their own, turn.
std::uint32_t QuarterTurnsToReadUpright(const glm::mat4& model, int f, const glm::vec3& screenUp);

// Which program draws a quad; quads of one kind in a row go in one draw call.
enum class UiKind : std::uint32_t { Flat = 0, Shape = 1, Glyph = 2, Icon = 3, GlyphLarge = 4 };

// One rectangle of interface in window pixels (origin top left).
struct UiQuad {
  glm::vec4 rect{0.0f};     // x, y, width, height
  glm::vec4 uv{0.0f};       // glyph or icon: its rectangle in the atlas (u0, v0, u1, v1)
  glm::vec4 color{1.0f};    // shape: the fill at the top
  glm::vec4 color2{1.0f};   // shape: the fill at the bottom (the same colour: no gradient)
  glm::vec4 outlineColor{0.0f};
  glm::vec4 shape{0.0f};    // shape, in pixels: corner radius, edge softness, border width, inset
  std::uint32_t kind = 0;
  float pad[3] = {0, 0, 0};
};

struct FrameBatches {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 lightDirection{-0.4f, -0.8f, -0.45f};
  glm::vec3 viewDirection{0.0f, 0.0f, 1.0f};  // world direction the camera looks along
  glm::vec3 screenUp{0.0f, 1.0f, 0.0f};       // world direction that shows as up on screen
  glm::vec4 clearColor{0.16f, 0.18f, 0.24f, 1.0f};
  std::vector<CubeInstance> cubes;  // blocks, voxels and break-effect pieces
  std::vector<UiQuad> ui;
  std::vector<UiQuad> uiBehind;  // canvases with a sortingOrder below zero, drawn before the cubes
  void Clear() {
    cubes.clear();
    ui.clear();
    uiBehind.clear();
  }
};

}  // namespace Engine::Sdl
