/*
 * Checks the data that rendering, fading and animation code reads, without drawing anything:
 * shared materials, fader trees, face decals, trigger history and voxel positions. Each test
 * builds its objects in the fixture's headless world, changes plain fields or calls setters, and
 * reads the result back. Frames are stepped just where a test compares times.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/time/Animator.h"
#include "platform/render/FaceDecals.h"
#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VoxelMesh.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace Engine {
namespace {

class RenderDataTest : public ::testing::Test {
 protected:
  RenderDataTest() : backend_(0.25f), world_(backend_) {}
  // Declared before world_, which is built on it: members are initialised in this order and
  // destroyed in reverse, so the backend outlives the world.
  HeadlessBackend backend_;
  World world_;
};

TEST_F(RenderDataTest, RenderersShareTheirMaterial) {
  MaterialRef painted = MakeMaterial("Painted", {0.2f, 0.4f, 1.0f, 1.0f});
  auto& a = world_.CreateObject("a").AddComponent<MeshRenderer>();
  auto& b = world_.CreateObject("b").AddComponent<MeshRenderer>();
  a.material = painted;
  b.material = painted;
  const std::uint32_t before = painted->version();
  a.material->SetColor(Material::PropertyToID("_Color"), {1.0f, 0.0f, 0.0f, 1.0f});
  // The colour was set through a and is read through b, so this holds only if both renderers point
  // at one material rather than at copies.
  EXPECT_EQ(b.material->color(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_GT(painted->version(), before);
  EXPECT_EQ(Material::PropertyToID("_Color"), Material::PropertyToID(Material::COLOR_PROPERTY));
  EXPECT_NE(Material::PropertyToID("_Color"), Material::PropertyToID("_EmissionColor"));
  EXPECT_EQ(painted->GetColor("_EmissionColor"), (Color{1.0f, 1.0f, 1.0f, 1.0f})) << "unset is white";
}

TEST_F(RenderDataTest, FadersMultiplyDownTheTreeAndHideWhatIsBelowAFadedOutOne) {
  GameObject& popup = world_.CreateObject("Popup");
  Fader& outer = popup.AddComponent<Fader>();
  GameObject& panel = world_.CreateObject("Panel", &popup);
  Fader& inner = panel.AddComponent<Fader>();
  GameObject& button = world_.CreateObject("Button", &panel);
  outer.alpha = 0.5f;
  inner.alpha = 0.5f;
  // The button has no fader of its own; its value is the product of those above it, 0.5 * 0.5 =
  // 0.25.
  EXPECT_FLOAT_EQ(Fader::EffectiveAlpha(button), 0.25f);
  EXPECT_TRUE(Fader::IsVisible(button));
  outer.alpha = 0.0f;
  EXPECT_FALSE(Fader::IsVisible(button));
  EXPECT_FALSE(Fader::IsVisible(panel));
  // Cuts inner off from outer, whose alpha is still 0, so inner's own 0.5 is what counts for the
  // button.
  inner.ignoreParentGroups = true;
  EXPECT_TRUE(Fader::IsVisible(button));

  EXPECT_TRUE(Fader::BlocksRaycasts(button));
  outer.blocksRaycasts = false;
  EXPECT_FALSE(Fader::BlocksRaycasts(button));
  EXPECT_TRUE(Fader::IsInteractable(button));
  inner.interactable = false;
  EXPECT_FALSE(Fader::IsInteractable(button));
  // inner still has interactable = false, but once disabled it is left out and the button is
  // interactable again.
  inner.SetEnabled(false);
  EXPECT_TRUE(Fader::IsInteractable(button)) << "a switched-off fader counts for nothing";
}

TEST_F(RenderDataTest, FaceDecalChangesMoveTheVersion) {
  auto& decals = world_.CreateObject("block").AddComponent<FaceDecals>();
  for (const FaceDecal& f : decals.faces()) EXPECT_FALSE(f.numberVisible || f.markerVisible);
  const std::uint32_t v0 = decals.version();
  // Edit gives a writable reference to the decal, and the version must have grown once the edit is
  // made, so that a reader comparing versions can notice it.
  FaceDecal& x1 = decals.Edit(FaceDecals::Face(0, 0));
  x1.number = 5;
  x1.numberVisible = true;
  x1.marker = 1;
  x1.markerVisible = true;
  EXPECT_GT(decals.version(), v0);
  EXPECT_EQ(decals.face(0).number, 5);
  // With Face(0, 0) read back above as index 0, this fits first * 2 + second: 2 * 2 + 1 = 5.
  EXPECT_EQ(FaceDecals::Face(2, 1), 5);
  EXPECT_LE(sizeof(FaceDecal), 24u) << "kept small: a grid holds 8000 blocks";
}

TEST_F(RenderDataTest, AnAnimatorRemembersItsLatestTriggersAndWhenTheyFired) {
  auto& effect = world_.CreateObject("BreakingBox").AddComponent<Animator>();
  const int explode = Animator::StringToHash("Explode");
  EXPECT_EQ(explode, Animator::StringToHash("Explode"));
  EXPECT_EQ(Animator::NameOf(explode), "Explode");
  EXPECT_EQ(effect.last(), nullptr);
  world_.Step();
  effect.SetTrigger(explode);
  // ASSERT rather than EXPECT: last() is null until something fires, and the lines below
  // dereference it.
  ASSERT_NE(effect.last(), nullptr);
  EXPECT_EQ(effect.last()->name, "Explode");
  EXPECT_DOUBLE_EQ(effect.last()->time, world_.time().time);
  // With the earlier fire this makes 41. The kept list stops growing at HISTORY, while fireCount
  // goes on counting the fires that were dropped.
  for (int i = 0; i < 40; ++i) effect.SetTrigger("Explode");
  EXPECT_EQ(effect.fired().size(), Animator::HISTORY);
  EXPECT_EQ(effect.fireCount(), 41u);
}

TEST_F(RenderDataTest, AnAnimatorListsItsFiresNewestFirstAndForgetsTheOldest) {
  auto& effect = world_.CreateObject("BreakingBox").AddComponent<Animator>();
  std::vector<double> times;
  for (int i = 0; i < 20; ++i) {
    // Stepping before each fire gives each its own time, so an entry in the wrong place shows in
    // its time even where the name happens to match.
    world_.Step();
    effect.SetTrigger(i % 2 ? "Explode" : "Fade");
    times.push_back(world_.time().time);
  }
  ASSERT_EQ(effect.fired().size(), Animator::HISTORY);
  std::size_t n = 0;
  for (const Animator::Fired& f : effect.fired()) {  // fires 19, 18, ... 4
    // Entry n is fire 19 - n: n = 0 gives 19, which is odd and so "Explode", and the last entry
    // gives 4, which is even and so "Fade".
    const int i = 19 - static_cast<int>(n);
    EXPECT_EQ(f.name, i % 2 ? "Explode" : "Fade") << i;
    EXPECT_DOUBLE_EQ(f.time, times[static_cast<std::size_t>(i)]) << i;
    ++n;
  }
  EXPECT_EQ(n, Animator::HISTORY);
  // Compares addresses: last() points at the front entry itself, not at a copy.
  EXPECT_EQ(&effect.fired().front(), effect.last());
}

TEST_F(RenderDataTest, AVoxelMeshIsCentredOnItsObject) {
  auto& mesh = world_.CreateObject("model").AddComponent<VoxelMesh>();
  mesh.size = {3, 1, 2};
  // Each axis is index - (size - 1) / 2: x is 0 - 1 = -1, y is 0 - 0 = 0 and z is 0 - 0.5 = -0.5.
  // The cell at the far corner below gives the same numbers with the signs turned.
  EXPECT_EQ(mesh.LocalCenterOf({0, 0, 0, 1}), glm::vec3(-1.0f, 0.0f, -0.5f));
  EXPECT_EQ(mesh.LocalCenterOf({2, 0, 1, 1}), glm::vec3(1.0f, 0.0f, 0.5f));
}

}  // namespace
}  // namespace Engine
