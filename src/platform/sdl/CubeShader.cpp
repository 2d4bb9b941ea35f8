/*
 * Draws block faces whose numbers and markers are computed per pixel from distances, and owns the
 * two textures this needs. The vertex shader unpacks the hint bits and fetches the digits' boxes
 * from the layout table; the fragment shader samples the digit field inside those boxes, joins in
 * the marker and blends the ink over the lit face. Init must succeed before Bind is of use, and
 * Bind must come before the draw, since the samplers read fixed texture units. A hint of 512 + 128
 * + 42 = 682 shows 42 with marker 1, from table row 142.
 */
#include "platform/sdl/CubeShader.h"

#include <epoxy/gl.h>

#include <array>
#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/DigitField.h"
#include "platform/render/FaceLabels.h"

namespace Engine::Sdl {

// Each instance is one face; its corners come from the face number, in the order +x, -x, +y,
// -y, +z, -z, with a right and an up direction chosen so that a number on it reads upright,
// not mirrored, from outside (side faces: up is +y). The world is left-handed (x right, y up,
// z away from an unturned camera), so a viewer's right is up x forward, and the corners
// wind counter-clockwise on screen. Where a face's digits sit is looked up here, once per
// corner, rather than once per pixel.
const char* const CUBE_VS = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in mat4 iModel;
layout(location = 5) in vec4 iColor;
layout(location = 6) in uint iHint;
layout(location = 7) in uint iFace;
layout(location = 8) in float iEdge;
uniform mat4 uViewProj;
uniform sampler2D uLayout;
const vec3 NORMAL[6] = vec3[6](vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1), vec3(0, 0, -1));
const vec3 RIGHT[6] = vec3[6](vec3(0, 0, 1), vec3(0, 0, -1), vec3(1, 0, 0), vec3(-1, 0, 0), vec3(-1, 0, 0), vec3(1, 0, 0));
const vec3 UP[6] = vec3[6](vec3(0, 1, 0), vec3(0, 1, 0), vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 1, 0), vec3(0, 1, 0));
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out uint vFace;
flat out vec4 vGlyphA;
flat out vec4 vGlyphB;
flat out ivec2 vDigits;
out float vEdge;
void main() {
  int f = int(iFace & 7u);
  vec3 p = NORMAL[f] * 0.5 + RIGHT[f] * (aCorner.x - 0.5) + UP[f] * (aCorner.y - 0.5);
  gl_Position = uViewProj * (iModel * vec4(p, 1.0));
  vNormal = mat3(iModel) * NORMAL[f];
  // The number's own frame, turned by quarter turns: each turn its up takes the place of its
  // right, negated.
  uint turn = (iFace >> 8) & 3u;
  vUv = turn == 0u ? aCorner : turn == 1u ? vec2(aCorner.y, 1.0 - aCorner.x)
      : turn == 2u ? vec2(1.0) - aCorner : vec2(1.0 - aCorner.y, aCorner.x);
  vColor = iColor;
  vFace = iHint;
  vEdge = iEdge;
  int number = int(iHint & 127u);
  vGlyphA = vec4(-3.0, -3.0, -2.0, -2.0);
  vGlyphB = vGlyphA;
  vDigits = ivec2(0);
  if ((iHint & 512u) != 0u && number < 100) {
    int row = number + (((iHint >> 7) & 3u) != 0u ? 100 : 0);
    vGlyphA = texelFetch(uLayout, ivec2(0, row), 0);
    vGlyphB = texelFetch(uLayout, ivec2(1, row), 0);
    vDigits = number < 10 ? ivec2(number, 0) : ivec2(number / 10, number - number / 10 * 10);
  }
}
)";

// The digits and markers are one signed distance, in face units, positive on the ink. Its
// screen-space gradient turns it into pixels, so each edge is smoothed over exactly one
// pixel whatever the size and slant of the face, and the marker strokes never get thinner
// than uMinStroke pixels.
const char* const CUBE_FS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in uint vFace;
flat in vec4 vGlyphA;
flat in vec4 vGlyphB;
flat in ivec2 vDigits;
in float vEdge;
uniform vec3 uLightDir;
uniform sampler2D uDigits;
uniform vec4 uDigitInk[10];
uniform vec4 uDigitCell[10];
uniform vec2 uFieldSize;
uniform float uSpread;
uniform vec4 uMarker;  // ring radius, square half side, square corner, half stroke
uniform float uMinStroke;
out vec4 fragColor;
float Glyph(int d, vec4 box, vec2 p) {
  vec4 ink = uDigitInk[d];
  vec4 cell = uDigitCell[d];
  vec2 q = (p - box.xy) / (box.zw - box.xy);
  vec2 uv = vec2(mix(ink.x, ink.z, q.x), mix(ink.w, ink.y, q.y));
  vec2 inCell = clamp(uv, cell.xy, cell.zw);
  float facePerTexel = (box.w - box.y) / ((ink.w - ink.y) * uFieldSize.y);
  float texels = (texture(uDigits, inCell).r - 0.5) * 2.0 * uSpread - length((uv - inCell) * uFieldSize);
  return texels * facePerTexel;
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -normalize(uLightDir)), 0.0);
  vec3 color = vColor.rgb * (0.5 + 0.55 * diffuse);
  // The dark border between neighbouring faces stays at least a pixel wide, so that the
  // numbers of two blocks side by side never run into one.
  float footprint = max(length(dFdx(vUv)), length(dFdy(vUv)));  // face units per pixel
  float e = min(min(vUv.x, 1.0 - vUv.x), min(vUv.y, 1.0 - vUv.y));
  color *= mix(1.0 - 0.4 * vEdge, 1.0, smoothstep(0.0, max(0.08, 1.1 * footprint), e));
  if ((vFace & 1024u) != 0u) {
    // Diagonal stripes, their edges smoothed over a pixel at any zoom.
    float s = (vUv.x + vUv.y) * 2.0;
    float d = (abs(fract(s) - 0.5) - 0.25) / max(fwidth(s), 1e-4);
    color *= mix(1.0, 0.65, clamp(0.5 - d, 0.0, 1.0));
  }
  if ((vFace & 512u) != 0u) {
    int marker = int((vFace >> 7) & 3u);
    uint c = vFace >> 16;
    vec3 inkColor = vec3(float((c >> 11) & 31u) / 31.0, float((c >> 5) & 63u) / 63.0, float(c & 31u) / 31.0);
    // A little heavier when small: thin strokes of a few pixels fade into the face.
    float dist = max(Glyph(vDigits.x, vGlyphA, vUv), Glyph(vDigits.y, vGlyphB, vUv)) + 0.2 * footprint;
    vec2 p = vUv - 0.5;
    float halfStroke = max(uMarker.w, 0.5 * uMinStroke * footprint);
    if (marker == 1) {
      dist = max(dist, halfStroke - abs(length(p) - uMarker.x));
    } else if (marker == 2) {
      vec2 d = abs(p) - vec2(uMarker.y - uMarker.z);
      float box = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - uMarker.z;
      dist = max(dist, halfStroke - abs(box));
    }
    vec2 g = vec2(dFdx(dist), dFdy(dist));
    float pixels = dist / max(length(g), 1e-6);
    color = mix(color, inkColor, clamp(pixels + 0.5, 0.0, 1.0));
  }
  fragColor = vec4(color, vColor.a);
}
)";

// Needs the GL context that Init ran in to be current still. GL ignores the name 0 when deleting,
// and if Init never got as far as making textures no GL call is made at all.
LabelTextures::~LabelTextures() {
  GLuint textures[] = {field_, layout_};
  if (field_ || layout_) glDeleteTextures(2, textures);
}

// The field and the table are worked out in memory first, so a font that fails to build returns
// false before any GL object exists or the program is touched. On success the program's uniforms
// are set for good, as they are kept in the program object; only the texture bindings have to be
// renewed for drawing.
bool LabelTextures::Init(unsigned program, const std::string& fontFile, std::string* error) {
  DigitField field;
  if (!field.Build(fontFile, 64, error)) return false;
  const FaceLabelStyle& style = FaceLabels::Style();
  // Depends on the measured digit shapes, so the field has to be built first. A row holds the
  // boxes of a number's two digits, and rows from 100 on serve the same numbers with a marker
  // around them.
  const std::vector<float> table = FaceLabels::LayoutTable(style, field.shapes());

  GLuint textures[2] = {0, 0};
  glGenTextures(2, textures);
  field_ = textures[0];
  layout_ = textures[1];
  // Rows of one-byte texels are packed tightly; with the default alignment of 4, a width that is
  // not a multiple of 4 would skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, field_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, field.width(), field.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               field.texels().data());
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which the
  // texture would be incomplete. Linear blending also gives a smooth distance between texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Keeps filtering at the texture's border from mixing in texels of the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, layout_);
  // Two texels a row, one box each as left, bottom, right, top in face units; floats keep the
  // boxes from being rounded to bytes.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 2, FaceLabels::LAYOUT_ROWS, 0, GL_RGBA, GL_FLOAT, table.data());
  // The shader fetches exact texels, so nothing may be blended, but the filter still has to be one
  // without mipmaps for the texture to be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  // Copied out of the cells because the uniform arrays below are uploaded as 10 vectors lying one
  // after another.
  std::array<glm::vec4, 10> ink{}, cell{};
  for (std::size_t d = 0; d < 10; ++d) {
    ink[d] = field.cells()[d].inkUv;
    cell[d] = field.cells()[d].cellUv;
  }
  // Uniform calls act on the program in use, so it must be selected before them.
  glUseProgram(program);
  // These unit numbers must agree with GL_TEXTURE1 and GL_TEXTURE2 in Bind.
  glUniform1i(glGetUniformLocation(program, "uDigits"), 1);
  glUniform1i(glGetUniformLocation(program, "uLayout"), 2);
  glUniform4fv(glGetUniformLocation(program, "uDigitInk"), 10, glm::value_ptr(ink[0]));
  glUniform4fv(glGetUniformLocation(program, "uDigitCell"), 10, glm::value_ptr(cell[0]));
  // Lets the shader turn texture coordinates into texels, both to scale the distance to face units
  // and to measure how far a point lies outside a digit's cell.
  glUniform2f(glGetUniformLocation(program, "uFieldSize"), static_cast<float>(field.width()),
              static_cast<float>(field.height()));
  // Undoes the field's byte scale: a sample of 0.75 becomes (0.75 - 0.5) * 2 * 8 = 4 texels inside
  // the outline.
  glUniform1f(glGetUniformLocation(program, "uSpread"), static_cast<float>(DigitField::SPREAD));
  // The order is fixed by the shader, which reads the ring radius from x, the square from y and z
  // and the half stroke from w.
  glUniform4f(glGetUniformLocation(program, "uMarker"), style.ringRadius, style.squareHalf, style.squareCorner,
              style.halfStroke);
  // In pixels, unlike the marker sizes above: at a value of 2, a face 50 pixels wide gets a half
  // stroke of at least 0.02 face units.
  glUniform1f(glGetUniformLocation(program, "uMinStroke"), style.minStrokePixels);
  glUseProgram(0);
  return true;
}

// Changes the bindings of units 1 and 2 and leaves unit 0 active, so that later code which binds a
// texture without choosing a unit does not replace these.
void LabelTextures::Bind() const {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, field_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, layout_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace Engine::Sdl
