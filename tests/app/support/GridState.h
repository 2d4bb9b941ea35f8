// The whole state of a puzzle grid as a player sees it and the rules count it, to compare a
// grid before and after (an undo, a restart).
#pragma once

#include <vector>

#include "solver/Hints.h"
#include "platform/render/FaceDecals.h"
#include "platform/render/MeshRenderer.h"
#include "stage/StageManager.h"
#include "app/support/PuzzleWorld.h"

namespace TestSupport {

// Everything a player can see or the rules count, block by block.
struct BlockState {
  bool active, broken, painted;
  glm::ivec3 counts, hints;
  std::vector<Engine::FaceDecal> faces;
  bool paintedLook;  // drawn with the painted material
  bool operator==(const BlockState& o) const {
    if (active != o.active || broken != o.broken || painted != o.painted || hints != o.hints || paintedLook != o.paintedLook)
      return false;
    // A broken block's own counts are nobody's business until it stands again.
    if (!broken && counts != o.counts) return false;
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (faces[i].color != o.faces[i].color || faces[i].numberVisible != o.faces[i].numberVisible ||
          faces[i].number != o.faces[i].number || faces[i].markerVisible != o.faces[i].markerVisible)
        return false;
    return true;
  }
};

struct GridState {
  std::vector<BlockState> blocks;
  int boxCount;
  bool zerosOffered;
  bool operator==(const GridState&) const = default;
};

inline GridState Snapshot(PuzzleWorld& p) {
  GridState g;
  const glm::ivec3 s = p.stage().size();
  for (int x = 0; x < s.x; ++x)
    for (int y = 0; y < s.y; ++y)
      for (int z = 0; z < s.z; ++z) {
        PicBox& b = p.Block(x, y, z);
        BlockState st{b.gameObject().activeSelf(), b.IsBroken, b.painted(), b.BoxCount, b.hints, {},
                      b.meshRenderer()->material == b.MaterialPainted};
        for (int f = 0; f < Engine::FaceDecals::FACE_COUNT; ++f)
          st.faces.push_back(b.gameObject().GetComponent<Engine::FaceDecals>()->face(f));
        g.blocks.push_back(st);
      }
  g.boxCount = p.stage().boxCount;
  g.zerosOffered = p.Find("ClearZerosButton")->activeSelf();
  return g;
}

// A stage whose every row shows its hint, worked out from the object.
inline StageDescription HintedStage(V3 size, std::vector<V3> cells) {
  StageDescription s = MakeStage(size, cells);
  auto object = [&](int x, int y, int z) {
    for (const V3& c : cells)
      if (c.x == x && c.y == y && c.z == z) return true;
    return false;
  };
  bool row[20];
  for (int y = 0; y < size.y; ++y)
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) row[x] = object(x, y, z);
      s.Xhints.emplace_back(y, z, Game::Solver::RowHintValue(std::span<const bool>(row, size.x)));
    }
  for (int x = 0; x < size.x; ++x)
    for (int z = 0; z < size.z; ++z) {
      for (int y = 0; y < size.y; ++y) row[y] = object(x, y, z);
      s.Yhints.emplace_back(x, z, Game::Solver::RowHintValue(std::span<const bool>(row, size.y)));
    }
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y) {
      for (int z = 0; z < size.z; ++z) row[z] = object(x, y, z);
      s.Zhints.emplace_back(x, y, Game::Solver::RowHintValue(std::span<const bool>(row, size.z)));
    }
  return s;
}

}  // namespace TestSupport
