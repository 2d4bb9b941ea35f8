// Ray casts against box colliders.
//
// A tap must cost a few microseconds even on a 20 x 20 x 20 grid of blocks that the player is
// turning, so boxes are never tested in world space one by one. Colliders are grouped by their
// object's parent; each group keeps its boxes in the parent's space, where the blocks of a grid
// stand still however the grid turns, and files them in a uniform grid of cells. A cast turns
// the ray into each group's space once and walks the cells it crosses, nearest first, stopping
// at the first cell that holds a hit nearer than the cell's far side.
//
// Keeping the cache right costs nothing per cast. Switching a block off (breaking, layer hiding)
// only marks its slot. A box whose transform changes (a punched block) is told to the cache by
// its Transform's watcher and re-filed at the next cast: if it no longer fits the cells it is
// filed in, it joins a short list of loose boxes that every cast tests; new boxes start there
// too. Only when that list grows long is the group's grid rebuilt.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/core/World.h"

namespace Engine {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// Cells per axis and per box are bounded so that a stray huge box cannot blow up the grid.
constexpr int MAX_CELLS_PER_AXIS = 128;
// Loose boxes a group tolerates before its grid is rebuilt.
constexpr std::size_t MAX_LOOSE = 32;

struct Entry {
  BoxCollider* collider = nullptr;  // nullptr: a free slot
  Transform* transform = nullptr;
  std::uint32_t version = 0;  // localVersion when the box was cached
  bool live = false;          // active and enabled
  bool aligned = true;        // the box's axes are the parent's: slab test on lo/hi
  glm::vec3 lo{0.0f}, hi{0.0f};  // bounds in the parent's space
  // Turned boxes only: the index of their parent-to-box matrix in the group's list. Most boxes
  // are blocks of an unturned grid, 8000 of them made in one set-up, so the matrix lives
  // outside the entry and the entry stays plain data.
  std::int32_t turned = -1;
  glm::vec3 boxLo{0.0f}, boxHi{0.0f};  // the box in its own object's space
  bool gridded = false;           // filed in the cells cellLo..cellHi
  bool loose = false;             // in the group's loose list, at looseIndex
  std::int32_t looseIndex = -1;
  glm::ivec3 cellLo{0}, cellHi{0};
};

struct Hit {
  float t = INF;
  int entry = -1;
  glm::vec3 normal{0.0f};  // in the group's space, not normalised
};

// Slab test: the entry distance and the axis of entry, or false. A ray that starts inside
// the box does not hit it.
bool Slabs(const glm::vec3& o, const glm::vec3& invD, const glm::vec3& lo, const glm::vec3& hi,
           float tMax, float* tHit, int* axis, float* sign) {
  float tNear = -INF, tFar = INF;
  int nearAxis = -1;
  for (int i = 0; i < 3; ++i) {
    float a = (lo[i] - o[i]) * invD[i];
    float b = (hi[i] - o[i]) * invD[i];
    if (std::isnan(a) || std::isnan(b)) {
      // Parallel to this slab and on one of its planes: inside when between them.
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    if (a > b) std::swap(a, b);
    if (a > tNear) {
      tNear = a;
      nearAxis = i;
    }
    tFar = std::min(tFar, b);
    if (tNear > tFar) return false;
  }
  if (nearAxis < 0 || tNear < 0.0f || tNear > tMax) return false;
  *tHit = tNear;
  *axis = nearAxis;
  *sign = invD[nearAxis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

glm::vec3 Reciprocal(const glm::vec3& d) {
  return {d.x != 0.0f ? 1.0f / d.x : INF, d.y != 0.0f ? 1.0f / d.y : INF,
          d.z != 0.0f ? 1.0f / d.z : INF};
}

// The range of t over which the ray is inside the box, clipped to [0, tMax].
bool Clip(const glm::vec3& o, const glm::vec3& invD, const glm::vec3& lo, const glm::vec3& hi,
          float tMax, float* t0, float* t1) {
  float tNear = 0.0f, tFar = tMax;
  for (int i = 0; i < 3; ++i) {
    float a = (lo[i] - o[i]) * invD[i];
    float b = (hi[i] - o[i]) * invD[i];
    if (std::isnan(a) || std::isnan(b)) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    if (a > b) std::swap(a, b);
    tNear = std::max(tNear, a);
    tFar = std::min(tFar, b);
    if (tNear > tFar) return false;
  }
  *t0 = tNear;
  *t1 = tFar;
  return true;
}

// BoxCollider is final: its exact type is all there is to compare.
BoxCollider* AsCollider(Component& c) {
  return typeid(c) == typeid(BoxCollider) ? static_cast<BoxCollider*>(&c) : nullptr;
}

}  // namespace

struct Group {
  Transform* parent = nullptr;  // nullptr: boxes at the root, in world space
  std::vector<Entry> entries;
  std::vector<std::int32_t> freeSlots;
  std::vector<std::int32_t> loose;
  int colliders = 0;
  bool dirty = true;  // the grid must be rebuilt

  // The grid of cells over the bounds of every box (live or not).
  glm::vec3 gridLo{0.0f}, gridHi{0.0f};
  glm::vec3 cellSize{1.0f};
  glm::ivec3 dims{0};
  std::vector<std::uint32_t> cellStart;  // dims.x*dims.y*dims.z + 1 offsets into cellItems
  std::vector<std::int32_t> cellItems;

  std::vector<glm::mat4> turnedToBox;  // by Entry::turned
  std::vector<std::int32_t> freeTurned;

  int CellIndex(int x, int y, int z) const { return (z * dims.y + y) * dims.x + x; }

  void ForgetTurned(Entry& e) {
    if (e.turned < 0) return;
    freeTurned.push_back(e.turned);
    e.turned = -1;
  }

  // Empties a slot, keeping nothing of what it held.
  void Clear(std::int32_t slot) {
    ForgetTurned(entries[static_cast<std::size_t>(slot)]);
    entries[static_cast<std::size_t>(slot)] = Entry{};
  }

  void CacheBox(Entry& e) {
    Transform& t = *e.transform;
    e.version = t.localVersion();
    glm::vec3 half = e.collider->size() * 0.5f;
    e.boxLo = e.collider->center() - glm::abs(half);
    e.boxHi = e.collider->center() + glm::abs(half);
    const glm::quat& q = t.localRotation();
    const glm::vec3& s = t.localScale();
    const glm::vec3& p = t.localPosition();
    e.aligned = std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
    if (e.aligned) {
      ForgetTurned(e);
      glm::vec3 a = p + s * e.boxLo, b = p + s * e.boxHi;
      e.lo = glm::min(a, b);
      e.hi = glm::max(a, b);
      return;
    }
    const glm::mat4 boxToParent =
        glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
    if (e.turned < 0) {
      if (freeTurned.empty()) {
        e.turned = static_cast<std::int32_t>(turnedToBox.size());
        turnedToBox.emplace_back(1.0f);
      } else {
        e.turned = freeTurned.back();
        freeTurned.pop_back();
      }
    }
    turnedToBox[static_cast<std::size_t>(e.turned)] = glm::inverse(boxToParent);
    e.lo = glm::vec3(INF);
    e.hi = glm::vec3(-INF);
    for (int c = 0; c < 8; ++c) {
      glm::vec3 corner{(c & 1) ? e.boxHi.x : e.boxLo.x, (c & 2) ? e.boxHi.y : e.boxLo.y,
                       (c & 4) ? e.boxHi.z : e.boxLo.z};
      glm::vec3 w = glm::vec3(boxToParent * glm::vec4(corner, 1.0f));
      e.lo = glm::min(e.lo, w);
      e.hi = glm::max(e.hi, w);
    }
  }

  void Rebuild() {
    dirty = false;
    gridLo = glm::vec3(INF);
    gridHi = glm::vec3(-INF);
    int n = 0;
    glm::vec3 extentSum{0.0f};
    for (Entry& e : entries) {
      if (!e.collider) continue;
      CacheBox(e);
      gridLo = glm::min(gridLo, e.lo);
      gridHi = glm::max(gridHi, e.hi);
      extentSum += e.hi - e.lo;
      ++n;
    }
    cellStart.clear();
    cellItems.clear();
    for (std::int32_t i : loose)
      if (i >= 0) entries[i].loose = false;
    loose.clear();
    if (n == 0) {
      dims = glm::ivec3(0);
      return;
    }
    // About one box per cell, but cells no smaller than a typical box, so that a box
    // rarely spans more than a couple of cells.
    glm::vec3 extent = glm::max(gridHi - gridLo, glm::vec3(1e-6f));
    glm::vec3 mean = extentSum / static_cast<float>(n);
    float byCount = std::cbrt(extent.x * extent.y * extent.z / static_cast<float>(n));
    for (int i = 0; i < 3; ++i) {
      float size = std::max({mean[i], byCount * 0.5f, extent[i] / MAX_CELLS_PER_AXIS});
      dims[i] = std::clamp(static_cast<int>(std::ceil(extent[i] / size - 1e-4f)), 1, MAX_CELLS_PER_AXIS);
      cellSize[i] = extent[i] / static_cast<float>(dims[i]);
    }
    std::size_t cells = static_cast<std::size_t>(dims.x) * dims.y * dims.z;
    cellStart.assign(cells + 1, 0);
    for (Entry& e : entries) {
      if (!e.collider) continue;
      CellRange(e, &e.cellLo, &e.cellHi);
      e.gridded = true;
      const glm::ivec3 &a = e.cellLo, &b = e.cellHi;
      for (int z = a.z; z <= b.z; ++z)
        for (int y = a.y; y <= b.y; ++y)
          for (int x = a.x; x <= b.x; ++x) ++cellStart[CellIndex(x, y, z) + 1];
    }
    for (std::size_t i = 1; i <= cells; ++i) cellStart[i] += cellStart[i - 1];
    cellItems.resize(cellStart[cells]);
    std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (!e.collider) continue;
      const glm::ivec3 &a = e.cellLo, &b = e.cellHi;
      for (int z = a.z; z <= b.z; ++z)
        for (int y = a.y; y <= b.y; ++y)
          for (int x = a.x; x <= b.x; ++x) cellItems[fill[CellIndex(x, y, z)]++] = static_cast<std::int32_t>(i);
    }
  }

  // The cells a box's bounds reach into, clamped to the grid.
  void CellRange(const Entry& e, glm::ivec3* a, glm::ivec3* b) const {
    for (int i = 0; i < 3; ++i) {
      // A box that ends exactly on a cell's side does not reach into the next cell.
      float eps = cellSize[i] * 1e-4f;
      (*a)[i] = std::clamp(static_cast<int>(std::floor((e.lo[i] - gridLo[i] + eps) / cellSize[i])), 0, dims[i] - 1);
      (*b)[i] = std::clamp(static_cast<int>(std::floor((e.hi[i] - gridLo[i] - eps) / cellSize[i])), 0, dims[i] - 1);
      (*b)[i] = std::max((*a)[i], (*b)[i]);
    }
  }

  bool InsideGrid(const Entry& e) const {
    for (int i = 0; i < 3; ++i)
      if (e.lo[i] < gridLo[i] || e.hi[i] > gridHi[i]) return false;
    return true;
  }

  void MakeLoose(std::int32_t slot) {
    Entry& e = entries[slot];
    if (e.loose) return;
    e.loose = true;
    e.looseIndex = static_cast<std::int32_t>(loose.size());
    loose.push_back(slot);
    if (loose.size() > MAX_LOOSE) dirty = true;
  }

  // A box changed (moved, resized, new): file it again without rebuilding the grid when it
  // still lies within the cells it is filed in.
  void Refile(std::int32_t slot) {
    if (dirty) return;  // the rebuild files every box anew
    Entry& e = entries[slot];
    CacheBox(e);
    if (e.loose) return;
    if (e.gridded && !cellItems.empty() && InsideGrid(e)) {
      glm::ivec3 a, b;
      CellRange(e, &a, &b);
      if (glm::all(glm::greaterThanEqual(a, e.cellLo)) && glm::all(glm::lessThanEqual(b, e.cellHi))) return;
    }
    MakeLoose(slot);
  }

  // The nearest hit of the ray (in this group's space; t is the world distance) up to tMax.
  void TestEntry(int index, const glm::vec3& o, const glm::vec3& d, const glm::vec3& invD,
                 LayerMask mask, Hit* best) const {
    const Entry& e = entries[index];
    if (!e.live || !e.collider) return;
    float t;
    int axis;
    float sign;
    glm::vec3 normal{0.0f};
    if (e.aligned) {
      if (!Slabs(o, invD, e.lo, e.hi, best->t, &t, &axis, &sign)) return;
      normal[axis] = sign;
    } else {
      const glm::mat4& toBox = turnedToBox[static_cast<std::size_t>(e.turned)];
      glm::vec3 bo = glm::vec3(toBox * glm::vec4(o, 1.0f));
      glm::vec3 bd = glm::vec3(toBox * glm::vec4(d, 0.0f));
      if (!Slabs(bo, Reciprocal(bd), e.boxLo, e.boxHi, best->t, &t, &axis, &sign)) return;
      glm::vec3 n{0.0f};
      n[axis] = sign;
      // Normals go through the inverse transpose.
      normal = glm::transpose(glm::mat3(toBox)) * n;
    }
    if (t >= best->t) return;
    GameObject& object = e.collider->gameObject();
    if (!(mask & LayerBit(object.layer)) || !object.activeInHierarchy() || !e.collider->enabled()) return;
    best->t = t;
    best->entry = index;
    best->normal = normal;
  }

  void Cast(const glm::vec3& o, const glm::vec3& d, float tMax, LayerMask mask, Hit* best) const {
    glm::vec3 invD = Reciprocal(d);
    // Loose boxes first, so that the walk below stops as early as a hit among them allows.
    for (std::int32_t i : loose)
      if (i >= 0) TestEntry(i, o, d, invD, mask, best);
    if (cellItems.empty()) return;
    float t0, t1;
    if (!Clip(o, invD, gridLo, gridHi, std::min(tMax, best->t), &t0, &t1)) return;
    // Walk the cells from where the ray enters the grid (Amanatides and Woo).
    glm::vec3 start = o + d * t0;
    glm::ivec3 cell, step;
    glm::vec3 tNext, tDelta;
    for (int i = 0; i < 3; ++i) {
      cell[i] = std::clamp(static_cast<int>(std::floor((start[i] - gridLo[i]) / cellSize[i])), 0, dims[i] - 1);
      if (d[i] > 0.0f) {
        step[i] = 1;
        tNext[i] = (gridLo[i] + (cell[i] + 1) * cellSize[i] - o[i]) * invD[i];
        tDelta[i] = cellSize[i] * invD[i];
      } else if (d[i] < 0.0f) {
        step[i] = -1;
        tNext[i] = (gridLo[i] + cell[i] * cellSize[i] - o[i]) * invD[i];
        tDelta[i] = -cellSize[i] * invD[i];
      } else {
        step[i] = 0;
        tNext[i] = INF;
        tDelta[i] = INF;
      }
    }
    for (;;) {
      int c = CellIndex(cell.x, cell.y, cell.z);
      for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k)
        TestEntry(cellItems[k], o, d, invD, mask, best);
      int axis = tNext.x < tNext.y ? (tNext.x < tNext.z ? 0 : 2) : (tNext.y < tNext.z ? 1 : 2);
      float cellExit = tNext[axis];
      // A hit inside this cell is nearer than anything in the cells further on.
      if (best->t <= cellExit || cellExit > t1) return;
      cell[axis] += step[axis];
      if (cell[axis] < 0 || cell[axis] >= dims[axis]) return;
      tNext[axis] += tDelta[axis];
    }
  }
};

struct PhysicsScene::Impl final : TransformWatcher {
  std::unordered_map<Transform*, std::unique_ptr<Group>> groups;
  // Changed since the last cast; a forgotten collider leaves a null behind, so that dropping
  // thousands of them one by one costs no search.
  std::vector<BoxCollider*> pending;
  Group* lastGroup = nullptr;  // the group GroupFor found last
  std::vector<Entry> spareEntries;  // empty, with the room of the largest group that went

  ~Impl() {
    for (auto& [parent, g] : groups)
      for (Entry& e : g->entries)
        if (e.collider) {
          e.collider->group_ = nullptr;
          if (e.transform->watcher() == this) e.transform->SetWatcher(nullptr);
        }
  }

  Group& GroupFor(Transform* parent) {
    // The boxes of a grid come one after another under the same parent.
    if (lastGroup && lastGroup->parent == parent) return *lastGroup;
    auto& g = groups[parent];
    if (!g) {
      g = std::make_unique<Group>();
      g->parent = parent;
      g->entries.swap(spareEntries);
    }
    lastGroup = g.get();
    return *g;
  }

  void Add(BoxCollider& c, Group& g, bool live) {
    std::int32_t slot;
    if (!g.freeSlots.empty()) {
      slot = g.freeSlots.back();
      g.freeSlots.pop_back();
    } else {
      slot = static_cast<std::int32_t>(g.entries.size());
      g.entries.emplace_back();
    }
    Entry& e = g.entries[slot];  // empty: new, or cleared when its last box left
    e.collider = &c;
    e.transform = &c.gameObject().transform();
    e.transform->SetWatcher(this);
    e.live = live;
    ++g.colliders;
    c.group_ = &g;
    c.slot_ = slot;
    g.Refile(slot);
  }

  void Remove(BoxCollider& c) {
    auto* g = static_cast<Group*>(c.group_);
    if (!g) return;
    Entry& e = g->entries[c.slot_];
    // Emptied rather than erased, like a pending change: the next rebuild drops it.
    if (e.loose) g->loose[static_cast<std::size_t>(e.looseIndex)] = -1;
    Transform* t = e.transform;
    g->Clear(c.slot_);
    g->freeSlots.push_back(c.slot_);
    c.group_ = nullptr;
    c.slot_ = -1;
    StopWatchingIfBare(*t);
    if (--g->colliders == 0) {
      if (lastGroup == g) lastGroup = nullptr;
      // Its room is kept for the next grid: 8000 entries are not grown again entry by entry.
      if (g->entries.capacity() > spareEntries.capacity()) {
        g->entries.clear();
        spareEntries.swap(g->entries);
      }
      groups.erase(g->parent);
    }
  }

  void StopWatchingIfBare(Transform& t) {
    if (t.watcher() != this) return;
    for (const auto& component : t.gameObject().components())
      if (auto* c = AsCollider(*component); c && c->group_) return;
    t.SetWatcher(nullptr);
  }

  void Pend(BoxCollider& c) {
    if (c.pending_ || !c.group_) return;
    c.pending_ = true;
    c.pendingIndex_ = static_cast<std::int32_t>(pending.size());
    pending.push_back(&c);
  }

  void Unpend(BoxCollider& c) {
    if (!c.pending_) return;
    c.pending_ = false;
    pending[static_cast<std::size_t>(c.pendingIndex_)] = nullptr;
  }

  void LocalChanged(Transform& t) override {
    for (const auto& component : t.gameObject().components())
      if (auto* c = AsCollider(*component); c && c->group_) Pend(*c);
  }

  // Files every change since the last cast, moving boxes whose object went under another
  // parent, and rebuilds the grids that need it.
  void Refresh() {
    std::vector<BoxCollider*> changed;
    changed.swap(pending);
    for (BoxCollider* c : changed) {
      if (!c) continue;
      c->pending_ = false;
      auto* g = static_cast<Group*>(c->group_);
      if (!g) continue;
      Transform* parent = c->gameObject().transform().parent();
      if (parent != g->parent) {
        bool live = g->entries[c->slot_].live;
        Remove(*c);
        Add(*c, GroupFor(parent), live);
      } else if (g->entries[c->slot_].version != c->gameObject().transform().localVersion()) {
        g->Refile(c->slot_);
      }
    }
    for (auto& [parent, g] : groups)
      if (g->dirty) g->Rebuild();
  }
};

PhysicsScene::PhysicsScene(World&) : impl_(std::make_unique<Impl>()) {}
PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::Register(BoxCollider& c) {
  Transform* parent = c.gameObject().transform().parent();
  if (auto* g = static_cast<Group*>(c.group_)) {
    // Back on: still filed where it was, and any move while it was off is pending.
    g->entries[c.slot_].live = true;
    if (g->parent != parent) impl_->Pend(c);
    return;
  }
  impl_->Add(c, impl_->GroupFor(parent), true);
}

void PhysicsScene::Unregister(BoxCollider& c) {
  if (auto* g = static_cast<Group*>(c.group_)) g->entries[c.slot_].live = false;
}

void PhysicsScene::Forget(BoxCollider& c) {
  impl_->Unpend(c);
  impl_->Remove(c);
}

void PhysicsScene::MarkChanged(BoxCollider& c) {
  if (auto* g = static_cast<Group*>(c.group_)) g->Refile(c.slot_);
}

bool PhysicsScene::Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit* hit) {
  // No direction (or a NaN one) points nowhere.
  if (!(maxDistance >= 0.0f) || !(glm::length(ray.direction) > 0.0f)) return false;
  impl_->Refresh();
  glm::vec3 dir = glm::normalize(ray.direction);
  Hit best;
  best.t = maxDistance;
  const Group* bestGroup = nullptr;
  for (const auto& [parent, g] : impl_->groups) {
    glm::vec3 o = ray.origin, d = dir;
    if (parent) {
      glm::mat4 toLocal = parent->worldToLocalMatrix();
      o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
      d = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
    }
    float before = best.t;
    g->Cast(o, d, maxDistance, mask, &best);
    if (best.t < before) bestGroup = g.get();
  }
  if (!bestGroup || best.entry < 0) return false;
  if (hit) {
    const Entry& e = bestGroup->entries[best.entry];
    glm::vec3 normal = best.normal;
    if (bestGroup->parent)
      normal = glm::transpose(glm::mat3(bestGroup->parent->worldToLocalMatrix())) * normal;
    hit->collider = e.collider;
    hit->gameObject = &e.collider->gameObject();
    hit->distance = best.t;
    hit->point = ray.origin + dir * best.t;
    hit->normal = glm::normalize(normal);
  }
  return true;
}

bool Physics::Raycast(World& world, const Ray& ray, float maxDistance, LayerMask mask,
                      RaycastHit* hit) {
  return world.Service<PhysicsScene>().Raycast(ray, maxDistance, mask, hit);
}

}  // namespace Engine
