// The break effect as the renderer draws it for a block's "Explode" trigger.
#include <gtest/gtest.h>

#include "look/BreakBurst.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/time/Animator.h"

namespace Game::Look {
namespace {

TEST(BreakBurst, ShardsAreAThirdOfABlockStayCloseAndAreGoneWithinAQuarterOfASecond) {
  constexpr float BLOCK = 0.05f;  // a block's size in the world, as on a large stage
  Engine::HeadlessBackend backend;
  Engine::World world{backend};
  Engine::Animator* effect = nullptr;
  world.AddScene("Burst", [&](Engine::Scene&) {
    Engine::World& w = *Engine::World::Current();
    auto& cam = w.CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0.0f, 0.0f, -5.0f});
    cam.AddComponent<Engine::Camera>();
    auto& grid = w.CreateObject("Grid");
    // BreakingBox is a child of this scaled grid, so the lengths read from the piece matrices
    // below are in world units and can be compared with BLOCK.
    grid.transform().SetLocalScale(glm::vec3(BLOCK));
    effect = &w.CreateObject("BreakingBox", &grid).AddComponent<Engine::Animator>();
  });
  world.LoadScene(0);
  world.Step();
  RegisterBreakBurst();
  effect->SetTrigger("Explode");
  const double fired = world.time().time;
  Engine::Sdl::FontAtlas font;
  Engine::Sdl::FrameBatches batches;
  bool seen = false;
  // The limit is counted in world time from the trigger, and extraction comes before the step, so
  // the very frame of the trigger is checked too.
  while (world.time().time - fired < 0.25) {
    Engine::Sdl::ExtractFrame(world, font, 1.0f, batches);
    for (const Engine::Sdl::CubeInstance& piece : batches.cubes) {
      seen = true;
      // Column 0 is the piece's x edge, at most 0.05 / 3, about 0.0167; column 3 is its position,
      // at most 0.1 from the origin.
      EXPECT_LE(glm::length(glm::vec3(piece.model[0])), BLOCK / 3.0f + 1e-5f);
      EXPECT_LE(glm::length(glm::vec3(piece.model[3])), 2.0f * BLOCK);
    }
    world.Step();
  }
  // Without this, a burst that drew nothing would pass every check in the loop.
  EXPECT_TRUE(seen);
  Engine::Sdl::ExtractFrame(world, font, 1.0f, batches);
  EXPECT_TRUE(batches.cubes.empty());
}

}  // namespace
}  // namespace Game::Look
