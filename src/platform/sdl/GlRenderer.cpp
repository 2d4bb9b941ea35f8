/*
 * Puts a world on screen with OpenGL: Init builds the font atlases, shader programs, buffers and
 * textures, then each frame passes through Prepare and Submit. Prepare fills the CPU batches and
 * compares them with the previous fill, so the caller can skip Submit when nothing changed. Submit
 * sorts the cubes, reduces them to their visible faces, and draws in the order interface behind,
 * cubes, interface in front. Both work on the shared batches_, and they need a successful Init
 * first and the GL context current.
 */
#include "platform/sdl/GlRenderer.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/io/Log.h"
#include "platform/render/IconAtlas.h"
#include "platform/core/World.h"
#include "platform/sdl/CubeShader.h"
#include "platform/sdl/GlslVersion.h"
#include "platform/sdl/UiShader.h"

namespace Engine::Sdl {
namespace {

// Returns the shader's name, or 0 with the driver's log in *error, in which case the shader object
// is already deleted. The source goes in as two pieces, the build's header and the body; their
// lengths are passed along because a string_view need not end in a zero byte.
GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const std::string_view body = ShaderBody(source);
  const char* parts[] = {GLSL_HEADER.data(), body.data()};
  const GLint lengths[] = {static_cast<GLint>(GLSL_HEADER.size()), static_cast<GLint>(body.size())};
  glShaderSource(shader, 2, parts, lengths);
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

// Put before every interface shader source: the version (Compile puts the build's dialect in
// its place), and the kind a program draws.
constexpr const char* UI_GLSL_VERSION = "#version 330 core\n";

// Returns 0 on failure with nothing left behind, so callers have only the error to pass on. The
// message is then either a compile log or a link log, told apart by its prefix.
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
  // Deleting an attached shader only marks it: GL frees it together with the program, so the
  // program stays whole and no shader names have to be kept.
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
  // glm indexes columns first, so this gathers the matrix's third row, and its dot product with a
  // cube's centre is the clip-space z. There is no divide by w, which an orthographic camera keeps
  // the same for every cube.
  glm::vec4 row{viewProjection[0][2], viewProjection[1][2], viewProjection[2][2], viewProjection[3][2]};
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const glm::vec4& centre = cubes[i].model[3];
    keys[i] = {glm::dot(row, centre), static_cast<std::uint32_t>(i)};
  }
  // Sorting small keys spares moving whole CubeInstances about. Depths 0.5, -0.2, 0.1 sort to
  // indices 1, 2, 0, and out then receives the cubes in that order. Cubes of equal depth come in
  // no fixed order; the depth test settles the picture, not this sort.
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.resize(cubes.size());
  for (std::size_t i = 0; i < keys.size(); ++i) out[i] = cubes[keys[i].second];
}

// The interface programs, one per UiKind (the two glyph kinds share one, with another atlas).
constexpr int UI_PROGRAMS = 4;
// Kinds 0 to 3 are their own program index, and GlyphLarge (4) maps to 2, the Glyph program. The
// result indexes uiPrograms unchecked, so a new kind needs either a program of its own or a
// mapping here.
int ProgramOf(std::uint32_t kind) { return kind == static_cast<std::uint32_t>(UiKind::GlyphLarge) ? 2 : static_cast<int>(kind); }

// Owns the GL names, kept out of the header so that its users need no GL include. A name of 0
// means not created yet, and GL's delete calls ignore 0, so an Init that stopped halfway can be
// torn down as well. The context must still be current when this is destroyed.
struct GlRenderer::Gl {
  GLuint cubeProgram = 0;
  std::array<GLuint, UI_PROGRAMS> uiPrograms{};
  std::array<GLint, UI_PROGRAMS> uiScreen{}, uiAtlas{};
  GLuint iconTexture = 0;
  GLuint cubeVao = 0, cubeMesh = 0, cubeInstances = 0;
  GLuint uiVao = 0, uiCorners = 0, uiInstances = 0;
  GLuint fontTexture = 0, fontLargeTexture = 0;
  GLint cubeViewProj = -1, cubeLight = -1;
  // In bytes, not in instances; they grow with the largest upload so far and never shrink.
  std::size_t cubeCapacity = 0, uiCapacity = 0;
  LabelTextures hints;

  ~Gl() {
    glDeleteProgram(cubeProgram);
    for (GLuint program : uiPrograms) glDeleteProgram(program);
    glDeleteTextures(1, &iconTexture);
    GLuint buffers[] = {cubeMesh, cubeInstances, uiCorners, uiInstances};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {cubeVao, uiVao};
    glDeleteVertexArrays(2, vaos);
    glDeleteTextures(1, &fontTexture);
    glDeleteTextures(1, &fontLargeTexture);
  }
};

// Defaulted here rather than in the header because unique_ptr needs the complete Gl to destroy it.
GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string* error) {
  std::string fontError;
  auto fontFile = FontAtlas::FindFontFile(&fontError);
  // The fonts come before any GL call. The chain stops at the first step that fails, so fontError
  // is that step's message.
  if (!fontFile || !font_.Build(*fontFile, UI_FONT_PIXELS, &fontError) ||
      !fontLarge_.Build(*fontFile, UI_LARGE_FONT_PIXELS, &fontError)) {
    if (error) *error = "hintcube: " + fontError;
    return false;
  }
  gl_ = std::make_unique<Gl>();
  Gl& g = *gl_;
  g.cubeProgram = Link(CUBE_VS, CUBE_FS, error);
  if (!g.cubeProgram) return false;
  const std::string vs = std::string(UI_GLSL_VERSION) + UiVertexShader();
  for (int kind = 0; kind < UI_PROGRAMS; ++kind) {
    // GLSL wants #version ahead of everything else, so the KIND define goes after it. Compile then
    // swaps only that first line, and the define stays at the head of the body.
    const std::string fs = std::string(UI_GLSL_VERSION) + "#define KIND " + std::to_string(kind) + "\n" + UiFragmentShader();
    GLuint program = Link(vs.c_str(), fs.c_str(), error);
    if (!program) return false;
    g.uiPrograms[static_cast<std::size_t>(kind)] = program;
    g.uiScreen[static_cast<std::size_t>(kind)] = glGetUniformLocation(program, "uScreen");
    g.uiAtlas[static_cast<std::size_t>(kind)] = glGetUniformLocation(program, "uAtlas");
    // glUniform writes to the program in use, hence the switch. A program without uIconSpread
    // yields location -1, which GL silently ignores, so every kind can go through the same line.
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, "uIconSpread"), IconAtlas::SPREAD);
  }
  glUseProgram(0);
  g.cubeViewProj = glGetUniformLocation(g.cubeProgram, "uViewProj");
  g.cubeLight = glGetUniformLocation(g.cubeProgram, "uLightDir");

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
  // A mat4 attribute takes four locations, one per column: 1 to 4 here, each 16 bytes after the
  // last. The divisor of 1 moves the stream on once per face instead of once per corner.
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
  // Enabling and divisors stay in the vertex array, so once is enough; the pointers themselves are
  // set again for each run of quads.
  for (GLuint i = 1; i <= 7; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  PointUiAttributes(0);
  glBindVertexArray(0);

  auto uploadAtlas = [](GLuint& texture, const FontAtlas& atlas) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are one byte per pixel and tightly packed. With GL's default alignment of 4, an atlas
    // whose width is no multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The minifying filter chosen above reads mipmaps; without the full chain the texture would be
    // incomplete and not sample properly.
    glGenerateMipmap(GL_TEXTURE_2D);
  };
  uploadAtlas(g.fontTexture, font_);
  uploadAtlas(g.fontLargeTexture, fontLarge_);

  if (!g.hints.Init(g.cubeProgram, *fontFile, error)) {
    if (error) *error = "hintcube: " + *error;
    return false;
  }
  return true;
}

// Points the interface's instance attributes at the quads from `first` on: a run of quads is
// drawn from its place in the one buffer they all were uploaded to.
void GlRenderer::PointUiAttributes(std::size_t first) {
  // Needs uiVao and the uiInstances buffer bound, since each pointer call captures the buffer
  // bound at that moment. GL 3.3 has no first-instance argument for draws, so the offset goes into
  // the pointers. A UiQuad is 112 bytes: for first = 3 the base is 336, and kind, at offset 96, is
  // read from byte 432.
  auto stride = static_cast<GLsizei>(sizeof(UiQuad));
  const std::size_t base = first * sizeof(UiQuad);
  const std::size_t floats[] = {offsetof(UiQuad, rect),   offsetof(UiQuad, uv),           offsetof(UiQuad, color),
                                offsetof(UiQuad, color2), offsetof(UiQuad, outlineColor), offsetof(UiQuad, shape)};
  for (GLuint i = 0; i < 6; ++i)
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + floats[i]));
  glVertexAttribIPointer(7, 1, GL_UNSIGNED_INT, stride, reinterpret_cast<void*>(base + offsetof(UiQuad, kind)));
}

// Runs on the first Prepare and again whenever the atlas version moves on, refilling the same
// texture name. The version is noted before baking, so a change arriving during the bake still
// counts as new next time.
void GlRenderer::BakeIcons() {
  Gl& g = *gl_;
  iconVersion_ = IconAtlas::Version();
  const IconAtlasImage atlas = IconAtlas::Bake();
  iconCells_ = atlas.cells;
  if (!g.iconTexture) glGenTextures(1, &g.iconTexture);
  glBindTexture(GL_TEXTURE_2D, g.iconTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An atlas of size 0 with no texels becomes a 1 x 1 texture of zero coverage. The texture name
  // then exists, which keeps Prepare from baking again every frame.
  const std::uint8_t none = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, std::max(atlas.width, 1), std::max(atlas.height, 1), 0, GL_RED,
               GL_UNSIGNED_BYTE, atlas.texels.empty() ? &none : atlas.texels.data());
  // No mipmaps are made here, so the filter must not ask for them, as GL's default does.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

// Compares raw bytes, which the element types allow because their padding is spelled out as zeroed
// members. Values that are equal but differ in bits, such as 0.0 and -0.0, count as a change and
// merely cost a redraw. The empty test keeps a possibly null data() away from memcmp.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameFrame(const FrameBatches& a, const FrameBatches& b) {
  return a.viewProjection == b.viewProjection && a.lightDirection == b.lightDirection &&
         a.viewDirection == b.viewDirection && a.screenUp == b.screenUp && a.clearColor == b.clearColor &&
         SameBytes(a.cubes, b.cubes) && SameBytes(a.ui, b.ui) && SameBytes(a.uiBehind, b.uiBehind);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Follow a true result with Submit before calling this again: the comparison is with the last
// frame filled, so a changed frame that was skipped would pass for drawn the next time.
bool GlRenderer::Prepare(World& world, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  // A drawable 1600 wide for a world screen 800 wide gives a scale of 2. A screen width of zero
  // falls back to 1 instead of dividing by it.
  float uiScale = world.screen().width > 0 ? static_cast<float>(width) / static_cast<float>(world.screen().width) : 1.0f;
  // Must come before ExtractFrame, which takes the cells of the atlas baked here.
  if (!gl_->iconTexture || iconVersion_ != IconAtlas::Version()) BakeIcons();
  // The last fill becomes the one to compare with, and its predecessor's vectors are reused for
  // the new one, so no batch is copied.
  std::swap(batches_, drawn_);
  ExtractFrame(world, font_, uiScale, batches_, &fontLarge_, iconCells_, &sceneCache_);
  const bool changed = !drawnValid_ || width != drawnWidth_ || height != drawnHeight_ || !SameFrame(batches_, drawn_);
  times_.extract += SecondsSince(start);
  return changed;
}

void GlRenderer::Draw(World& world, int width, int height) {
  Prepare(world, width, height);
  Submit(width, height);
}

void GlRenderer::Submit(int width, int height) {
  Gl& g = *gl_;
  // From here on Prepare may report no change, until Forget is called or the size differs.
  drawnValid_ = true;
  drawnWidth_ = width;
  drawnHeight_ = height;
  drawCalls_ = 0;

  glViewport(0, 0, width, height);
  const glm::vec4& clear = batches_.clearColor;
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Units 3, 4 and 0 hold the large font, the icons and the small font; drawInterface picks its
  // unit by these same numbers. Unit 0 is left active.
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, g.fontLargeTexture);
  glActiveTexture(GL_TEXTURE4);
  glBindTexture(GL_TEXTURE_2D, g.iconTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.fontTexture);
  g.hints.Bind();

  auto upload = [](GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Doubling leaves room to grow: 1000 bytes into an empty buffer reserve 2000, and a later 1500
    // fit without changing the size.
    if (bytes > capacity) capacity = bytes * 2;
    // A fresh store every frame: writing into the one the previous frame still draws from
    // would make the driver wait for that frame to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  };

  // Each run of quads of one kind in one draw, with that kind's program: draw order is kept,
  // and no pixel pays for code it does not use.
  auto drawInterface = [&](const std::vector<UiQuad>& quads) {
    if (quads.empty()) return;
    // State is set anew on each call because the cube pass in between switches all of it. With the
    // depth test off GL writes no depth either, so quads drawn behind the scene cannot hide the
    // cubes that follow.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.uiVao);
    // Both interface passes of a frame share this buffer; the fresh store lets the second upload
    // leave the first pass's quads alone.
    upload(g.uiInstances, g.uiCapacity, quads.data(), quads.size() * sizeof(UiQuad));
    // A plain opaque fill (the backdrop) needs no blending, which costs a read of every pixel.
    auto opaque = [](const UiQuad& q) {
      return q.kind == static_cast<std::uint32_t>(UiKind::Flat) && q.color.w >= 1.0f && q.color2.w >= 1.0f;
    };
    // A run ends where the kind or the opacity changes. Two opaque Flat quads, a translucent Flat
    // and a Glyph make three draws. Only neighbours are merged, as regrouping would change which
    // quad covers which.
    for (std::size_t first = 0; first < quads.size();) {
      const std::uint32_t kind = quads[first].kind;
      const bool solid = opaque(quads[first]);
      std::size_t end = first + 1;
      while (end < quads.size() && quads[end].kind == kind && opaque(quads[end]) == solid) ++end;
      if (solid) glDisable(GL_BLEND);
      else glEnable(GL_BLEND);
      const auto program = static_cast<std::size_t>(ProgramOf(kind));
      glUseProgram(g.uiPrograms[program]);
      glUniform2f(g.uiScreen[program], static_cast<float>(width), static_cast<float>(height));
      const int unit = kind == static_cast<std::uint32_t>(UiKind::GlyphLarge) ? 3
                       : kind == static_cast<std::uint32_t>(UiKind::Icon)     ? 4
                                                                              : 0;
      // Set for each run because Glyph and GlyphLarge share a program, and a uniform keeps its
      // value from the run before.
      glUniform1i(g.uiAtlas[program], unit);
      PointUiAttributes(first);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - first));
      ++drawCalls_;
      first = end;
    }
  };
  // Canvases below the scene first: a backdrop the cubes then stand in front of.
  drawInterface(batches_.uiBehind);

  const auto sortStart = std::chrono::steady_clock::now();
  // Sorting has to come first: the expansion keeps cube order, so the faces also go to the GPU
  // nearest first.
  SortFrontToBack(batches_.viewProjection, batches_.cubes, sortKeys_, sorted_);
  ExpandVisibleFaces(sorted_, batches_.viewDirection, faces_, batches_.screenUp);
  times_.sort += SecondsSince(sortStart);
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
  // Last, so that the interface covers the cubes whatever their depth.
  drawInterface(batches_.ui);
  glBindVertexArray(0);
  glUseProgram(0);
  boxDrawCalls_ = faces_.empty() ? 0 : 1;
}

}  // namespace Engine::Sdl
