// Draws a world with OpenGL 3.3 core: the scene's cubes in one instanced draw, then the
// interface in another. Filling the batches (SceneExtraction.cpp) is separate from
// submitting them, so the filling can be measured and tested without a GL context.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/GlBatches.h"
#include "platform/sdl/UiExtraction.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine {
class Animator;
class Camera;
class FaceDecals;
class GameObject;
class MeshRenderer;
class Transform;
class VoxelMesh;
class World;
}

namespace Engine::Sdl {

// What the last full walk found, so that the next frames need look only at what could be
// seen: while the world's structure stamp stands still, no object is made, destroyed or
// switched, and blocks enclosed on every side stay unseen.
struct SceneCache {
  // What one drawn object is made of.
  struct Parts {
    MeshRenderer* mesh = nullptr;
    FaceDecals* decals = nullptr;
    VoxelMesh* voxels = nullptr;
    Animator* animator = nullptr;
    bool hasFader = false;
  };
  struct Entry {
    GameObject* object = nullptr;
    Parts parts;
    bool grid = false;    // one of a grid's blocks: its place and opacity decide what it covers
    bool opaque = false;
    glm::vec3 localPosition{0.0f}, localScale{1.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t first = 0;  // while walking: its mesh cube; after: its place in covered
  };
  const World* world = nullptr;
  const Camera* camera = nullptr;
  std::uint64_t structure = ~std::uint64_t{0};
  std::vector<Entry> entries;
  std::vector<std::uint32_t> covered;  // each entry's mesh cube's covered faces
  // The enclosed blocks, by their transform's local version: one that moved or swelled may
  // show, and uncover its neighbours.
  std::vector<std::pair<const Transform*, std::uint32_t>> enclosed;
  std::uint64_t localChanges = 0;  // Transform::anyLocalChanges() when enclosed was last checked
};

// Walks the world and fills the batches (with a cache: only what the last walk saw, while
// nothing was made, destroyed or switched since).
// uiScale converts window coordinates (the interface's) into drawable pixels.
// largeFont, when given, draws text too big for font without magnifying it; icons are the
// cells of the baked icon atlas.
void ExtractFrame(World& world, const FontAtlas& font, float uiScale, FrameBatches& out,
                  const FontAtlas* largeFont = nullptr, const IconCells& icons = {}, SceneCache* cache = nullptr);
// Orders the cubes nearest first (by clip-space depth) into out; keys is scratch space.
void SortFrontToBack(const glm::mat4& viewProjection, const std::vector<CubeInstance>& cubes,
                     std::vector<std::pair<float, std::uint32_t>>& keys, std::vector<CubeInstance>& out);

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool Init(std::string* error);
  // Fills the frame's batches; true when they differ from the frame drawn last (or the size
  // does), so that an unchanged frame need not be drawn again.
  bool Prepare(World& world, int width, int height);
  // Draws what Prepare filled.
  void Submit(int width, int height);
  // Both, whatever changed (a screenshot must show the current frame).
  void Draw(World& world, int width, int height);
  // The window's back buffer no longer holds the last frame (exposed, resized): draw anew.
  void Forget() { drawnValid_ = false; }
  int drawCalls() const { return drawCalls_; }
  int boxDrawCalls() const { return boxDrawCalls_; }
  // Seconds spent, summed since the last TakeTimes: filling and comparing the batches, and
  // putting the cubes in order with their visible faces.
  struct Times {
    double extract = 0.0, sort = 0.0;
  };
  Times TakeTimes() { return std::exchange(times_, Times{}); }
  const FontAtlas& font() const { return font_; }

 private:
  void PointUiAttributes(std::size_t first);
  void BakeIcons();
  struct Gl;
  std::unique_ptr<Gl> gl_;
  // Interface text comes from two rasters of the font: one near the size of labels and
  // buttons, one for titles, so neither is blown up far past its own pixels.
  static constexpr int UI_FONT_PIXELS = 48;
  static constexpr int UI_LARGE_FONT_PIXELS = 160;
  FontAtlas font_;
  FontAtlas fontLarge_;
  FrameBatches batches_;
  FrameBatches drawn_;  // the last frame filled before this one
  bool drawnValid_ = false;
  int drawnWidth_ = 0, drawnHeight_ = 0;
  Times times_;
  std::vector<std::pair<float, std::uint32_t>> sortKeys_;
  std::vector<CubeInstance> sorted_;
  std::vector<FaceInstance> faces_;
  IconCells iconCells_;
  SceneCache sceneCache_;
  std::uint32_t iconVersion_ = 0;
  int drawCalls_ = 0;
  int boxDrawCalls_ = 0;
};

}  // namespace Engine::Sdl
