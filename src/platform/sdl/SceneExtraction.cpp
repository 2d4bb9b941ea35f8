// Filling the frame's batches from the world: one pass over the objects for the 3D scene,
// one over the interface in draw order. No GL here, so it runs (and is measured) anywhere.
#include <glm/gtc/matrix_transform.hpp>
#include <climits>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/time/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/FaceDecals.h"
#include "platform/ui/Fader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VoxelMesh.h"
#include "platform/core/World.h"
#include "platform/sdl/Burst.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/UiExtraction.h"

namespace Engine::Sdl {
namespace {

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The shader's face order is +x, -x, +y, -y, +z, -z; the decals are stored negative side first.
constexpr int DECAL_FOR_SHADER_FACE[6] = {
    FaceDecals::Face(0, 1), FaceDecals::Face(0, 0), FaceDecals::Face(1, 1),
    FaceDecals::Face(1, 0), FaceDecals::Face(2, 1), FaceDecals::Face(2, 0),
};

void AddFaces(const FaceDecals& decals, CubeInstance& cube) {
  for (int f = 0; f < 6; ++f) {
    const FaceDecal& d = decals.face(DECAL_FOR_SHADER_FACE[f]);
    if (!d.numberVisible && !d.markerVisible) continue;
    auto outline = d.markerVisible ? static_cast<LabelOutline>(std::min<int>(d.marker, 2)) : LabelOutline::None;
    cube.faces[f] = PackFace(true, d.numberVisible ? d.number : -1, outline, d.color);
    // An outline without a number: the number bits say "none" by going out of the digit range.
    if (!d.numberVisible) cube.faces[f] = (cube.faces[f] & ~127u) | 127u;
  }
}

// Blocks of a grid stand one unit apart under a common parent. A block whose six neighbours
// all stand, whole and opaque, cannot be seen from anywhere: dropping those before drawing
// leaves a full 20 x 20 x 20 grid with its outer shell of about 2200 blocks instead of 8000.
struct GridGroup {
  std::vector<std::pair<glm::ivec3, std::size_t>> cubes;  // doubled local position, instance
};

struct GridGroups {
  std::unordered_map<const GameObject*, GridGroup> byParent;
  const GameObject* lastParent = nullptr;  // blocks come in runs of one parent
  GridGroup* last = nullptr;
};

bool NoteGridCube(GameObject& object, std::size_t instance, GridGroups& grids) {
  const Transform& t = object.transform();
  if (!object.parent() || t.localScale() != glm::vec3(1.0f) || t.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
    return false;
  // Doubled, so that the half-unit offsets of even-sized grids stay integers.
  glm::vec3 p = t.localPosition() * 2.0f;
  glm::ivec3 key(glm::round(p));
  if (glm::any(glm::greaterThan(glm::abs(p - glm::vec3(key)), glm::vec3(0.01f)))) return false;
  if (object.parent() != grids.lastParent) {
    grids.lastParent = object.parent();
    grids.last = &grids.byParent[object.parent()];
  }
  grids.last->cubes.emplace_back(key, instance);
  return true;
}

// Marks the covered faces of every grid cube; the cubes covered on all six sides come back
// marked (an empty list: none).
std::vector<bool> DropHiddenGridCubes(GridGroups& grids, std::vector<CubeInstance>& cubes) {
  std::vector<bool> hidden;
  for (auto& [parent, group] : grids.byParent) {
    if (group.cubes.size() < 27) continue;
    glm::ivec3 lo(INT32_MAX), hi(INT32_MIN);
    for (const auto& [key, i] : group.cubes) {
      lo = glm::min(lo, key);
      hi = glm::max(hi, key);
    }
    glm::ivec3 extent = (hi - lo) / 2 + 1;
    if (glm::any(glm::greaterThan(extent, glm::ivec3(64)))) continue;  // not a puzzle grid
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(extent.x) * extent.y * extent.z, 0);
    auto cell = [&](const glm::ivec3& key) -> int {
      glm::ivec3 d = key - lo;
      if ((d.x | d.y | d.z) & 1) return -1;
      d /= 2;
      if (glm::any(glm::lessThan(d, glm::ivec3(0))) || glm::any(glm::greaterThanEqual(d, extent))) return -1;
      return (d.z * extent.y + d.y) * extent.x + d.x;
    };
    for (const auto& [key, i] : group.cubes)
      if (cubes[i].color.w >= 1.0f)
        if (int c = cell(key); c >= 0) solid[static_cast<std::size_t>(c)] = 1;
    const glm::ivec3 steps[6] = {{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}};
    for (const auto& [key, i] : group.cubes) {
      std::uint32_t covered = 0;
      for (int f = 0; f < 6; ++f) {
        int c = cell(key + steps[f]);
        if (c >= 0 && solid[static_cast<std::size_t>(c)]) covered |= 1u << f;
      }
      cubes[i].coveredFaces = covered;
      if (covered == 0x3Fu) {
        if (hidden.empty()) hidden.assign(cubes.size(), false);
        hidden[i] = true;
      }
    }
  }
  return hidden;
}

void CompactCubes(const std::vector<bool>& hidden, std::vector<CubeInstance>& cubes) {
  if (hidden.empty()) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cubes.size(); ++i)
    if (!hidden[i]) cubes[kept++] = cubes[i];
  cubes.resize(kept);
}

using Parts = SceneCache::Parts;

Parts FindParts(GameObject& object) {
  // One pass over the components with exact type checks: dynamic_cast per kind per object
  // was the largest cost of a frame with 8000 blocks, and type_info's operator== compares
  // names as strings. The game is one statically linked program, so each type has exactly
  // one type_info object and comparing addresses is exact.
  Parts parts;
  for (const auto& c : object.components()) {
    if (!c->enabled() || c->isDestroyed()) continue;
    const Component& component = *c;
    const std::type_info* type = &typeid(component);
    if (type == &typeid(MeshRenderer)) parts.mesh = static_cast<MeshRenderer*>(c.get());
    else if (type == &typeid(FaceDecals)) parts.decals = static_cast<FaceDecals*>(c.get());
    else if (type == &typeid(VoxelMesh)) parts.voxels = static_cast<VoxelMesh*>(c.get());
    else if (type == &typeid(Animator)) parts.animator = static_cast<Animator*>(c.get());
    else if (type == &typeid(Fader)) parts.hasFader = true;
  }
  return parts;
}

void AddMeshCube(const GameObject& object, const Parts& parts, float chainAlpha, CubeInstance& cube) {
  cube.model = object.transform().localToWorldMatrix();
  if (parts.mesh->mesh == Mesh::Quad) cube.model = glm::scale(cube.model, glm::vec3(1.0f, 1.0f, 0.001f));
  static const int COLOR = Material::PropertyToID(Material::COLOR_PROPERTY);
  cube.color = parts.mesh->material ? ToVec(parts.mesh->material->GetColor(COLOR)) : glm::vec4(1.0f);
  float alpha = parts.hasFader ? Fader::EffectiveAlpha(object) : chainAlpha;
  if (alpha < 1.0f) cube.color.w *= alpha;
  if (parts.decals) AddFaces(*parts.decals, cube);
  if (parts.mesh->material && parts.mesh->material->pattern() == Material::Pattern::Stripes)
    for (std::uint32_t& face : cube.faces) face |= FACE_STRIPES;
}

void AddVoxels(const GameObject& object, const VoxelMesh& voxels, std::vector<CubeInstance>& out) {
  glm::mat4 m = object.transform().localToWorldMatrix();
  for (const Voxel& v : voxels.voxels) {
    CubeInstance& cube = out.emplace_back();
    cube.model = glm::scale(glm::translate(m, voxels.LocalCenterOf(v)), glm::vec3(voxels.voxelSize));
    const VoxelColor& c = voxels.palette[v.color];
    cube.color = glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
    cube.edge = 0.3f;
  }
}

void AddBursts(const GameObject& object, const Animator& animator, double now, std::vector<CubeInstance>& out) {
  // The effect stands in the grid at a block's scale: its own size is a block's.
  const float size = object.transform().lossyScale().x;
  for (const Animator::Fired& fired : animator.fired())
    if (const BurstStyle* style = ParticleBursts::Find(fired.name))
      AddBurst(object.transform().position(), size, now - fired.time, *style, out);
}

// Blocks come in long runs under one parent: the parent chain is asked about once per run.
struct ParentChain {
  const GameObject* parent = reinterpret_cast<const GameObject*>(this);  // matches no object's parent
  bool active = true;
  float alpha = 1.0f;

  void Update(const GameObject& object) {
    if (object.parent() == parent) return;
    parent = object.parent();
    active = !parent || parent->activeInHierarchy();
    alpha = parent ? Fader::EffectiveAlpha(*parent) : 1.0f;
  }
};

bool SameLocal(const Transform& t, const SceneCache::Entry& e) {
  return t.localPosition() == e.localPosition && t.localRotation() == e.localRotation && t.localScale() == e.localScale;
}

// The frame from the objects of the last full pass: only those that could be seen then, each
// drawn afresh. False when something has changed that the grids' covering depends on.
bool RefreshFromCache(const Camera& camera, double now, SceneCache& cache, FrameBatches& out,
                      std::vector<CubeInstance>& fragments) {
  if (cache.localChanges != Transform::anyLocalChanges()) {
    for (const auto& [t, version] : cache.enclosed)
      if (t->localVersion() != version) return false;
    cache.localChanges = Transform::anyLocalChanges();
  }
  ParentChain chain;
  for (const SceneCache::Entry& e : cache.entries) {
    GameObject& object = *e.object;
    chain.Update(object);
    if (!chain.active || (camera.cullingMask & LayerBit(object.layer)) == 0) return false;
    if (e.parts.mesh) {
      CubeInstance& cube = out.cubes.emplace_back();
      const std::uint32_t covered = cache.covered[e.first];
      AddMeshCube(object, e.parts, chain.alpha, cube);
      cube.coveredFaces = covered;
      if (e.grid && (!SameLocal(object.transform(), e) || (cube.color.w >= 1.0f) != e.opaque)) return false;
    }
    if (e.parts.voxels) AddVoxels(object, *e.parts.voxels, out.cubes);
    if (e.parts.animator) AddBursts(object, *e.parts.animator, now, fragments);
  }
  return true;
}

}  // namespace

void ExtractFrame(World& world, const FontAtlas& font, float uiScale, FrameBatches& out, const FontAtlas* largeFont,
                  const IconCells& icons, SceneCache* cache) {
  out.Clear();
  Camera* camera = Camera::Main(world);
  if (camera) {
    out.viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    out.clearColor = ToVec(camera->backgroundColor);
    // Light from over the viewer's left shoulder, turning with the camera.
    out.lightDirection = camera->transform().TransformDirection(glm::normalize(glm::vec3(0.45f, -0.7f, 0.55f)));
    out.viewDirection = camera->transform().forward();
    out.screenUp = camera->transform().TransformDirection(glm::vec3(0.0f, 1.0f, 0.0f));
  }
  double now = world.time().time;

  std::vector<CubeInstance> fragments;
  if (camera) {
    // Objects come and go, switch on and off, only with the world's structure stamp moving:
    // while it stands still the last pass's objects are all there is to draw, and blocks
    // enclosed then are enclosed still.
    const bool reuse = cache && cache->world == &world && cache->camera == camera &&
                       cache->structure == world.structureStamp();
    if (!reuse || !RefreshFromCache(*camera, now, *cache, out, fragments)) {
      out.cubes.clear();
      fragments.clear();
      GridGroups grids;
      ParentChain chain;
      std::vector<SceneCache::Entry> entries;
      world.VisitObjects([&](GameObject& object) {
        const Parts parts = FindParts(object);
        if (!parts.mesh && !parts.voxels && !parts.animator) return;
        chain.Update(object);
        if (!object.activeSelf() || !chain.active) return;
        if ((camera->cullingMask & LayerBit(object.layer)) == 0) return;
        SceneCache::Entry entry;
        entry.object = &object;
        entry.parts = parts;
        entry.first = static_cast<std::uint32_t>(out.cubes.size());
        if (parts.mesh) {
          if (parts.mesh->mesh == Mesh::Cube) entry.grid = NoteGridCube(object, out.cubes.size(), grids);
          CubeInstance& cube = out.cubes.emplace_back();
          AddMeshCube(object, parts, chain.alpha, cube);
          entry.opaque = cube.color.w >= 1.0f;
          const Transform& t = object.transform();
          entry.localPosition = t.localPosition();
          entry.localRotation = t.localRotation();
          entry.localScale = t.localScale();
        }
        if (parts.voxels) AddVoxels(object, *parts.voxels, out.cubes);
        if (parts.animator) AddBursts(object, *parts.animator, now, fragments);
        if (cache) entries.push_back(entry);
      });
      std::vector<bool> hidden = DropHiddenGridCubes(grids, out.cubes);
      if (cache) {
        cache->world = &world;
        cache->camera = camera;
        cache->structure = world.structureStamp();
        cache->entries.clear();
        cache->covered.clear();
        cache->enclosed.clear();
        cache->localChanges = Transform::anyLocalChanges();
        for (SceneCache::Entry e : entries) {
          if (e.parts.mesh && !hidden.empty() && hidden[e.first]) {
            cache->enclosed.emplace_back(&e.object->transform(), e.object->transform().localVersion());
            // An enclosed block stays unseen until the structure changes; what else it draws does not.
            if (!e.parts.voxels && !e.parts.animator) continue;
            e.parts.mesh = nullptr;
            e.grid = false;
          }
          cache->entries.push_back(e);
        }
      }
      CompactCubes(hidden, out.cubes);
      if (cache) {
        // The entries' cubes, now that the hidden ones are gone: remember what covers each.
        std::size_t i = 0;
        for (SceneCache::Entry& e : cache->entries) {
          e.first = static_cast<std::uint32_t>(cache->covered.size());
          cache->covered.push_back(e.parts.mesh ? out.cubes[i].coveredFaces : 0u);
          if (e.parts.mesh) ++i;
          if (e.parts.voxels) i += e.parts.voxels->voxels.size();
        }
      }
    }
    // Pieces of a burst never hide a block, so they join after the hidden ones are dropped.
    out.cubes.insert(out.cubes.end(), fragments.begin(), fragments.end());
  }

  ExtractInterface(world, font, uiScale, out.ui, largeFont, &out.uiBehind, icons);
}

}  // namespace Engine::Sdl
