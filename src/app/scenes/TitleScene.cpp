// A plain title screen: the game's name and a Play button into the next stage to win. The real
// menus replace it.
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "platform/AudioClip.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

Engine::GameObject& MakeCanvas(Engine::World& world) {
  Engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  auto& scaler = canvas.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = {1280.0f, 720.0f};
  scaler.matchWidthOrHeight = 0.5f;
  canvas.AddComponent<Engine::RectTransform>().Stretch();
  return canvas;
}

Engine::Text& MakeLabel(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                        const std::string& text, int size, glm::vec2 position, glm::vec2 box) {
  Engine::GameObject& object = world.CreateObject(name, &parent);
  auto& rect = object.AddComponent<Engine::RectTransform>();
  rect.anchoredPosition = position;
  rect.sizeDelta = box;
  auto& label = object.AddComponent<Engine::Text>();
  label.text = text;
  label.fontSize = size;
  return label;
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
  Engine::GameObject& canvas = MakeCanvas(world);

  Engine::GameObject& background = world.CreateObject("Background", &canvas);
  background.AddComponent<Engine::RectTransform>().Stretch();
  auto& backgroundImage = background.AddComponent<Engine::Image>();
  backgroundImage.color = {0.93f, 0.91f, 0.86f, 1.0f};
  backgroundImage.raycastTarget = false;

  MakeLabel(world, canvas, "Title", "Hintcube", 96, {0.0f, 120.0f}, {900.0f, 140.0f}).color = {0.15f, 0.15f, 0.2f, 1.0f};

  Engine::GameObject& play = world.CreateObject("PlayButton", &canvas);
  auto& rect = play.AddComponent<Engine::RectTransform>();
  rect.anchoredPosition = {0.0f, -80.0f};
  rect.sizeDelta = {320.0f, 100.0f};
  play.AddComponent<Engine::Image>().color = {0.25f, 0.55f, 0.85f, 1.0f};
  play.AddComponent<Engine::Button>().onClick.Subscribe(StartNextStage);
  MakeLabel(world, play, "Label", "Play", 48, {0.0f, 0.0f}, {320.0f, 100.0f}).color = {1.0f, 1.0f, 1.0f, 1.0f};

  Engine::GameObject& tutorial = world.CreateObject("TutorialButton", &canvas);
  auto& tutorialRect = tutorial.AddComponent<Engine::RectTransform>();
  tutorialRect.anchoredPosition = {0.0f, -210.0f};
  tutorialRect.sizeDelta = {320.0f, 90.0f};
  tutorial.AddComponent<Engine::Image>().color = {0.23f, 0.29f, 0.48f, 1.0f};
  tutorial.AddComponent<Engine::Button>().onClick.Subscribe([] { Scripts::LoadSceneManager::LoadScene("TutorialWorld"); });
  MakeLabel(world, tutorial, "Label", "Tutorial", 44, {0.0f, 0.0f}, {320.0f, 90.0f}).color = {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace Game::App
