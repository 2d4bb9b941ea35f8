// "TutorialWorld", where both tutorials end: either tutorial again, or on to World 1; the back
// button returns to the title screen.
//   "Tutorial1Button", "Tutorial2Button"  open "Tutorial1" and "Tutorial2"
//   "World1Button"                         the first stage of World 1 not won yet
//   "BackButton"                           the title screen (also the back key)
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"
#include "shell/PlayMusic.h"

namespace Game::App {

using Engine::Color;
using Engine::GameObject;

namespace {

const Color NIGHT{0.106f, 0.141f, 0.251f, 1.0f};
const Color PANEL{0.180f, 0.231f, 0.388f, 1.0f};
const Color AMBER{0.949f, 0.647f, 0.255f, 1.0f};
const Color SECONDARY{0.227f, 0.290f, 0.478f, 1.0f};
const Color LIGHT_TEXT{0.957f, 0.945f, 0.918f, 1.0f};
const Color MUTED_TEXT{0.682f, 0.714f, 0.812f, 1.0f};
const Color INK{0.106f, 0.141f, 0.251f, 1.0f};

constexpr int FIRST_WORLD = 1;

Engine::RectTransform& Rect(GameObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& r = o.AddComponent<Engine::RectTransform>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

Engine::Text& Label(Engine::World& w, GameObject& parent, const std::string& name, const std::string& text, int size,
                    Color color) {
  GameObject& o = w.CreateObject(name, &parent);
  o.AddComponent<Engine::RectTransform>().Stretch();
  auto& t = o.AddComponent<Engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  return t;
}

Engine::Button& MakeButton(Engine::World& w, GameObject& parent, const std::string& name, const std::string& text,
                           Color fill, Color ink, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject& o = w.CreateObject(name, &parent);
  Rect(o, anchor, position, size);
  o.AddComponent<Engine::Image>().color = fill;
  auto& b = o.AddComponent<Engine::Button>();
  Label(w, o, name + " Label", text, 30, ink);
  return b;
}

// A tutorial's card: its number, what it teaches, and the button that opens it.
void TutorialCard(Engine::World& w, GameObject& canvas, const std::string& scene, const std::string& title,
                  const std::string& about, float x) {
  GameObject& card = w.CreateObject(scene + "Card", &canvas);
  Rect(card, {0.5f, 0.5f}, {x, 20.0f}, {400.0f, 260.0f});
  auto& panel = card.AddComponent<Engine::Image>();
  panel.color = PANEL;
  panel.raycastTarget = false;
  auto& heading = Label(w, card, "Title", title, 36, LIGHT_TEXT);
  heading.gameObject().GetComponent<Engine::RectTransform>()->SetOffsetMin({0.0f, 170.0f});
  auto& line = Label(w, card, "About", about, 24, MUTED_TEXT);
  auto* lineRect = line.gameObject().GetComponent<Engine::RectTransform>();
  lineRect->SetOffsetMin({20.0f, 100.0f});
  lineRect->SetOffsetMax({-20.0f, -96.0f});
  Engine::Button& open =
      MakeButton(w, card, scene + "Button", "Start", AMBER, INK, {0.5f, 0.0f}, {0.0f, 24.0f}, {220.0f, 64.0f});
  open.onClick.Subscribe([scene] { Scripts::LoadSceneManager::LoadScene(scene); });
}

// The first stage of the first world that has no record yet (the first one when all have).
void OpenFirstWorld() {
  auto state = Scripts::PersistentState::Shared();
  const std::vector<std::string> stages = Scripts::ListStageAssets(FIRST_WORLD);
  if (stages.empty()) {
    Engine::Log::Error("No stages found under Stages/World_" + std::to_string(FIRST_WORLD));
    return;
  }
  std::string stage = stages.front();
  for (const std::string& s : stages)
    if (!state->CompletedLevels.contains(s)) {
      stage = s;
      break;
    }
  state->EditMode = false;
  state->World = FIRST_WORLD;
  state->Stage = stage;
  Scripts::LoadSceneManager::LoadScene("Puzzle");
}

// The back key leaves for the title screen, as the back button does.
class BackToTitle : public Engine::Component {
 protected:
  void Update() override {
    if (!world().input().GetKeyDown(Engine::Key::Escape)) return;
    Scripts::GameAnalytics::BackKeyPressed();
    Scripts::LoadSceneManager::LoadScene("TitleScreen");
  }
};

}  // namespace

void BuildTutorialWorldScene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  w.CreateObject("Music").AddComponent<Scripts::PlayMusic>().musicClip = Engine::LoadAudioClip("Audio/MusicMenu.wav");
  GameObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  auto& scaler = canvas.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = {1280.0f, 720.0f};
  scaler.matchWidthOrHeight = 0.5f;
  canvas.AddComponent<Engine::RectTransform>().Stretch();
  canvas.AddComponent<BackToTitle>();

  GameObject& background = w.CreateObject("Background", &canvas);
  background.AddComponent<Engine::RectTransform>().Stretch();
  auto& image = background.AddComponent<Engine::Image>();
  image.color = NIGHT;
  image.raycastTarget = false;

  GameObject& title = w.CreateObject("Title", &canvas);
  Rect(title, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 90.0f});
  auto& titleText = title.AddComponent<Engine::Text>();
  titleText.text = "Tutorials";
  titleText.fontSize = 64;
  titleText.color = LIGHT_TEXT;

  TutorialCard(w, canvas, "Tutorial1", "1. The idea", "Watch a whole stage played", -220.0f);
  TutorialCard(w, canvas, "Tutorial2", "2. The controls", "Turn, break and paint", 220.0f);

  Engine::Button& world1 = MakeButton(w, canvas, "World1Button", "On to World 1", AMBER, INK, {0.5f, 0.0f},
                                      {0.0f, 48.0f}, {360.0f, 84.0f});
  world1.onClick.Subscribe(OpenFirstWorld);

  Engine::Button& back =
      MakeButton(w, canvas, "BackButton", "Back", SECONDARY, LIGHT_TEXT, {0.0f, 1.0f}, {24.0f, -24.0f}, {150.0f, 64.0f});
  back.onClick.Subscribe([] { Scripts::LoadSceneManager::LoadScene("TitleScreen"); });
}

}  // namespace Game::App
