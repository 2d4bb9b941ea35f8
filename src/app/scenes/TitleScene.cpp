// A plain title screen: the game's name and a Play button into the next stage to win, and the
// tutorial world's placeholder. The real menus replace both.
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "platform/AudioClip.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "shell/LoadSceneManager.h"
#include "shell/PlayMusic.h"

namespace Game::App {
namespace {

constexpr int FIRST_WORLD = 1;
constexpr int LAST_WORLD = 99;

// Until the stage menus exist, Play goes on where the player left off: the first stage in play
// order (Stages/Worlds.json, world by world) without a record; once every stage has one, the
// very first again. {world, stage}; an empty stage when there are none.
std::pair<int, std::string> NextStageToPlay() {
  auto state = Scripts::PersistentState::Shared();
  std::pair<int, std::string> first{FIRST_WORLD, ""};
  for (int world = FIRST_WORLD; world <= LAST_WORLD; ++world) {
    const std::vector<std::string> stages = Scripts::ListStageAssets(world);
    if (stages.empty()) break;
    if (first.second.empty()) first = {world, stages.front()};
    for (const std::string& stage : stages)
      if (!state->CompletedLevels.contains(stage)) return {world, stage};
  }
  return first;
}

void StartNextStage() {
  auto [world, stage] = NextStageToPlay();
  if (stage.empty()) {
    Engine::Log::Error("No stages found under Stages/World_" + std::to_string(FIRST_WORLD));
    return;
  }
  auto state = Scripts::PersistentState::Shared();
  state->EditMode = false;
  state->Stage = stage;
  state->World = world;
  Scripts::LoadSceneManager::LoadScene("Puzzle");
}

}  // namespace

void BuildTitleScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  world.CreateObject("Music").AddComponent<Scripts::PlayMusic>().musicClip = Engine::LoadAudioClip("Audio/MusicMenu.wav");
  Engine::GameObject& canvas = Theme::MakeCanvas(world);
  Theme::MakeBackground(world, canvas);
  Theme::MakeTitle(world, canvas, Theme::Centre({0.0f, 130.0f}, {900.0f, 150.0f}));
  Theme::MakeButton(world, canvas, "PlayButton", "Play", Theme::Centre({0.0f, -80.0f}), Theme::ButtonStyle::Primary,
                    Theme::Icon::Play)
      .onClick.Subscribe(StartNextStage);
  Theme::MakeButton(world, canvas, "TutorialButton", "Tutorial", Theme::Centre({0.0f, -190.0f}),
                    Theme::ButtonStyle::Secondary, Theme::Icon::Info)
      .onClick.Subscribe([] { Scripts::LoadSceneManager::LoadScene("TutorialWorld"); });
}

}  // namespace Game::App
