// What a frame hands to the GPU, checked without a window: which cubes are drawn and in what
// order, for a grid of blocks under one turning parent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/time/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/FaceDecals.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/GlBatches.h"
#include "platform/sdl/GlRenderer.h"

namespace Engine::Sdl {
namespace {

class GridFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddScene("Grid", [this](Scene&) {
      World& w = *World::Current();
      auto& cam = w.CreateObject("Camera");
      cam.tag = "MainCamera";
      cam.transform().SetLocalPosition({0.0f, 0.0f, -20.0f});
      cam.AddComponent<Camera>();
      node = &w.CreateObject("Grid");
      node->transform().SetLocalEulerAngles({25.0f, 40.0f, 0.0f});
      for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y)
          for (int z = 0; z < N; ++z) {
            auto& block = w.CreateObject("Block", node);
            block.transform().SetLocalPosition(glm::vec3(x, y, z) - (N - 1) / 2.0f);
            block.AddComponent<MeshRenderer>();
            blocks[x][y][z] = &block;
          }
    });
    world.LoadScene(0);
    world.Step();
  }

  std::size_t DrawnCubes() {
    ExtractFrame(world, font, 1.0f, batches);
    return batches.cubes.size();
  }

  static constexpr int N = 4;
  HeadlessBackend backend;
  World world{backend};
  FontAtlas font;  // no text in these frames
  FrameBatches batches;
  GameObject* node = nullptr;
  GameObject* blocks[N][N][N] = {};
};

// A block whose material carries stripes is striped on every face, whatever its hints; the
// others stay plain.
TEST_F(GridFrame, AStripedMaterialStripesEveryFaceOfItsBlocksOnly) {
  auto striped = MakeMaterial("Painted", {0.8f, 0.2f, 0.2f, 1.0f});
  striped->SetPattern(Material::Pattern::Stripes);
  blocks[N - 1][N - 1][0]->GetComponent<MeshRenderer>()->material = striped;
  ExtractFrame(world, font, 1.0f, batches);
  int stripedCubes = 0;
  for (const CubeInstance& cube : batches.cubes) {
    const bool isStriped = cube.color.x > 0.7f && cube.color.y < 0.3f;
    for (std::uint32_t face : cube.faces) EXPECT_EQ((face & FACE_STRIPES) != 0, isStriped);
    stripedCubes += isStriped ? 1 : 0;
  }
  EXPECT_EQ(stripedCubes, 1);
}

TEST_F(GridFrame, EnclosedBlocksAreNotDrawnUntilANeighbourGoes) {
  EXPECT_EQ(DrawnCubes(), std::size_t{N * N * N - (N - 2) * (N - 2) * (N - 2)});
  // Breaking an outer block uncovers the inner one behind it.
  blocks[1][1][0]->SetActive(false);
  EXPECT_EQ(DrawnCubes(), std::size_t{N * N * N - 8});
  // An inner block swelling in a punch is drawn, and no longer hides its three inner
  // neighbours.
  blocks[1][1][0]->SetActive(true);
  blocks[1][2][1]->transform().SetLocalScale(glm::vec3(1.2f));
  EXPECT_EQ(DrawnCubes(), std::size_t{N * N * N - 8 + 1 + 3});
}

// A frame drawn from the last walk must show exactly what a fresh walk shows, whatever the
// player did since: each case changes the world after a first, cached frame.
TEST_F(GridFrame, AFrameFromTheLastWalkIsTheFrameAFreshWalkMakes) {
  auto decals = [this](int x, int y, int z) -> FaceDecals& {
    auto* d = blocks[x][y][z]->GetComponent<FaceDecals>();
    return d ? *d : blocks[x][y][z]->AddComponent<FaceDecals>();
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"the grid turns", [this] { node->transform().SetLocalEulerAngles({30.0f, 75.0f, 10.0f}); }},
      {"an outer block's hint changes",
       [&] {
         auto& f = decals(0, 1, 2).Edit(FaceDecals::Face(0, 0));
         f.number = 3;
         f.numberVisible = true;
       }},
      {"an outer block breaks", [this] { blocks[1][1][0]->SetActive(false); }},
      {"an outer block is painted",
       [this] { blocks[0][0][0]->GetComponent<MeshRenderer>()->material = MakeMaterial("Paint", {1, 0, 0, 1}); }},
      {"an inner block swells", [this] { blocks[1][2][1]->transform().SetLocalScale(glm::vec3(1.2f)); }},
      {"an outer block moves out", [this] { blocks[3][1][1]->transform().SetLocalPosition({3.0f, 0.0f, 0.0f}); }},
      {"a new block", [this] { world.CreateObject("Extra", node).AddComponent<MeshRenderer>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneCache cache;
    FrameBatches cached, fresh;
    ExtractFrame(world, font, 1.0f, cached, nullptr, {}, &cache);
    c.change();
    ExtractFrame(world, font, 1.0f, cached, nullptr, {}, &cache);
    ExtractFrame(world, font, 1.0f, fresh);
    ASSERT_EQ(cached.cubes.size(), fresh.cubes.size());
    for (std::size_t i = 0; i < fresh.cubes.size(); ++i) {
      EXPECT_EQ(cached.cubes[i].model, fresh.cubes[i].model) << "cube " << i;
      EXPECT_EQ(cached.cubes[i].color, fresh.cubes[i].color) << "cube " << i;
      EXPECT_EQ(cached.cubes[i].coveredFaces, fresh.cubes[i].coveredFaces) << "cube " << i;
      for (int f = 0; f < 6; ++f) EXPECT_EQ(cached.cubes[i].faces[f], fresh.cubes[i].faces[f]) << "cube " << i;
    }
  }
}

TEST_F(GridFrame, CubesAreSortedNearestFirst) {
  DrawnCubes();
  std::vector<std::pair<float, std::uint32_t>> keys;
  std::vector<CubeInstance> sorted;
  SortFrontToBack(batches.viewProjection, batches.cubes, keys, sorted);
  ASSERT_EQ(sorted.size(), batches.cubes.size());
  float previous = -1e9f;
  for (const CubeInstance& cube : sorted) {
    float depth = (batches.viewProjection * cube.model[3]).z;
    EXPECT_GE(depth, previous - 1e-5f);
    previous = depth;
  }
}

TEST_F(GridFrame, HintFacesTravelWithTheirBlock) {
  auto& decals = blocks[0][0][0]->AddComponent<FaceDecals>();
  auto& face = decals.Edit(FaceDecals::Face(0, 0));  // the -x face
  face.number = 7;
  face.marker = 1;
  face.numberVisible = face.markerVisible = true;
  DrawnCubes();
  const CubeInstance* corner = nullptr;
  glm::mat4 expected = blocks[0][0][0]->transform().localToWorldMatrix();
  for (const CubeInstance& cube : batches.cubes)
    if (cube.model == expected) corner = &cube;
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->faces[1] & 127u, 7u);  // the shader's second face is -x
  EXPECT_EQ((corner->faces[1] >> 7) & 3u, static_cast<unsigned>(LabelOutline::Ring));
  EXPECT_EQ(corner->faces[0], 0u);
}

}  // namespace
}  // namespace Engine::Sdl

namespace Engine::Sdl {
namespace {

TEST(ExpandVisibleFaces, SendsOnlyFacesTurnedToTheCameraAndNotCovered) {
  struct Case {
    const char* what;
    glm::vec3 view;
    std::uint32_t covered;
    std::vector<std::uint32_t> faces;  // shader order: +x, -x, +y, -y, +z, -z
  };
  const glm::vec3 corner = glm::normalize(glm::vec3(1.0f, -1.0f, 1.0f));  // from above, front left
  const Case cases[] = {
      {"straight on", {0, 0, 1}, 0, {5}},
      {"straight on, front covered", {0, 0, 1}, 1u << 5, {}},
      {"from a corner", corner, 0, {1, 2, 5}},
      {"from a corner, top covered", corner, 1u << 2, {1, 5}},
  };
  for (const Case& c : cases) {
    CubeInstance cube;
    cube.coveredFaces = c.covered;
    for (int f = 0; f < 6; ++f) cube.faces[f] = static_cast<std::uint32_t>(100 + f);
    std::vector<FaceInstance> out;
    ExpandVisibleFaces({cube}, c.view, out);
    std::vector<std::uint32_t> got;
    for (const FaceInstance& face : out) {
      got.push_back(face.face);
      EXPECT_EQ(face.hint, 100 + face.face) << c.what;  // each face keeps its own hint
    }
    EXPECT_EQ(got, c.faces) << c.what;
  }
}

}  // namespace
}  // namespace Engine::Sdl

namespace Engine::Sdl {
namespace {

TEST(ExpandVisibleFaces, TopAndBottomNumbersTurnToReadUprightWhileSideNumbersKeepTheirUp) {
  // A camera tilted 25 degrees down (or up, for the bottom), the grid turned about y.
  const float tilt = glm::radians(25.0f);
  for (int below = 0; below < 2; ++below) {
    const float sign = below ? -1.0f : 1.0f;
    const glm::vec3 view{0.0f, -sign * std::sin(tilt), std::cos(tilt)};
    const glm::vec3 screenUp{0.0f, std::cos(tilt), sign * std::sin(tilt)};
    const int flat = below ? 3 : 2;  // the face seen from this side: +y from above, -y from below
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f, 200.0f, 315.0f}) {
      CubeInstance cube;
      cube.model = glm::rotate(glm::mat4(1.0f), glm::radians(turn), glm::vec3(0, 1, 0));
      for (std::uint32_t& f : cube.faces) f = PackFace(true, 12, LabelOutline::None, {0, 0, 0, 1});
      std::vector<FaceInstance> out;
      ExpandVisibleFaces({cube}, view, out, screenUp);
      bool seen = false;
      for (const FaceInstance& face : out) {
        const std::uint32_t f = face.face & 7u, quarter = (face.face >> 8) & 3u;
        if (f != static_cast<std::uint32_t>(flat)) {
          EXPECT_EQ(quarter, 0u) << "side face " << f << " at " << turn;
          continue;
        }
        seen = true;
        // The number's up in the cube's own frame after its quarter turns: the face's up
        // (+z), then its right negated, and so on (the right of +y is +x, of -y is -x).
        const glm::vec3 right = f == 2 ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
        const glm::vec3 ups[4] = {{0, 0, 1}, -right, {0, 0, -1}, right};
        const glm::vec3 up = glm::vec3(cube.model * glm::vec4(ups[quarter], 0.0f));
        EXPECT_GT(glm::dot(up, screenUp), 0.25f) << "face " << f << " at " << turn;
      }
      EXPECT_TRUE(seen) << turn;
    }
  }
}

}  // namespace
}  // namespace Engine::Sdl
