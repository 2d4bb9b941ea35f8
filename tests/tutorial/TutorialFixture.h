// A game world for the tutorials on the headless backend: a scene opened straight away with
// analytics on, or the game started from its start-up as a player starts it; frame-by-frame
// helpers for the speech bubble.
#pragma once

#include <string>
#include <vector>

#include "app/lib/InputScript.h"
#include "app/scenes/SceneList.h"
#include "platform/render/Camera.h"
#include "platform/ui/Fader.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/GameAnalytics.h"
#include "shell/ShellFixture.h"
#include "support/AnalyticsRows.h"
#include "tutorial/Tutorial1.h"
#include "tutorial/Tutorial2.h"
#include "tutorial/TutorialObject.h"

namespace TutorialTest {

class TutorialFixture : public ShellTest::ShellFixture {
 protected:
  // The scene at once, as --scene opens it, with analytics collecting.
  void OpenScene(const std::string& name, const Engine::Screen* screen = nullptr) {
    NewWorld();
    if (screen) world->screen() = *screen;
    Game::Scripts::GameAnalytics::Initialize(nullptr);
    Game::App::AddGameScenes(*world);
    world->LoadScene(name);
    Frames(1);
  }
  // From the start-up to the title screen; a player who has played before unless firstRun.
  void StartGame(bool firstRun = false) {
    if (!firstRun) Engine::Preferences::SetInt(Game::Scripts::GameAnalytics::NOT_FIRST_SESSION_KEY, 1);
    NewWorld();
    Game::App::AddGameScenes(*world);
    world->LoadScene(0);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TitleScreen"; }));
    Frames(2);
  }

  Game::Scripts::TutorialBase& Tutorial() {
    auto* t = world->FindObjectOfType<Game::Scripts::TutorialBase>(true);
    EXPECT_NE(t, nullptr);
    return *t;
  }
  std::string Text() { return Tutorial().TutorialText->text; }
  // The bubble's line, as the mascot says it.
  std::string Line() { return Text(); }
  float BubbleAlpha() { return Tutorial().TutorialCanvasGroup->alpha; }
  bool StepShown() { return Engine::UI::IsVisible(Tutorial().TutorialStepButton->gameObject()); }

  // Frames until the step button shows (false after maxFrames).
  bool UntilStepShown(int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !StepShown(); ++i) world->Step();
    return StepShown();
  }
  // A press in one frame and the release (the click) in the next.
  void PressStep() {
    ASSERT_TRUE(UntilStepShown()) << "the step button never showed; the bubble says \"" << Text() << "\"";
    Tap(Tutorial().TutorialStepButton->gameObject());
  }
  // The press now and the release with the next Step: the click happens in that frame.
  void PressDown(Engine::GameObject& control) {
    auto rect = Engine::UI::ScreenRect(control);
    ASSERT_TRUE(rect.has_value());
    pressAt = {rect->x + rect->z * 0.5f, rect->y + rect->w * 0.5f};
    world->input().Push({Engine::PointerPhase::Down, 0, pressAt});
    world->Step();
    world->input().Push({Engine::PointerPhase::Up, 0, pressAt});
  }

  // How many times the clip has started so far, and with which offsets.
  std::vector<float> Starts(const std::string& clip) {
    std::vector<float> starts;
    for (const auto& p : backend.sound.plays())
      if (p.clip == clip) starts.push_back(p.start);
    return starts;
  }
  std::size_t VoicePlays() {
    return Starts("Voice1").size() + Starts("Voice2").size() + Starts("Voice3").size();
  }

  std::vector<TestSupport::AnalyticsEvent> Events() {
    Engine::Analytics::Flush();
    return TestSupport::ReadAnalyticsEvents(database());
  }
  std::size_t Count(const std::string& event) { return TestSupport::EventParams(Events(), event).size(); }

  // Plays an input script to its end; its exit code (-1: it does not parse, -2: not done).
  int Play(const std::string& script, int maxFrames = 20000) {
    auto parsed = Game::App::ParseInputScript(script, "script");
    EXPECT_TRUE(parsed) << parsed.error;
    if (!parsed) return -1;
    auto code = std::make_shared<int>(-2);
    Game::App::PlayInputScript(*world, std::move(*parsed.script), [code](int c) { *code = c; });
    for (int i = 0; i < maxFrames && *code == -2; ++i) world->Step();
    return *code;
  }

  // The window pixel of the centre of an object's face that looks most toward the camera.
  glm::vec2 FacingPoint(Engine::GameObject& o) {
    Engine::Camera& camera = *Engine::Camera::Main(*world);
    const glm::vec3 view = camera.transform().forward();
    glm::vec3 best(0.0f);
    float most = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
      for (float sign : {-1.0f, 1.0f}) {
        glm::vec3 local(0.0f);
        local[axis] = sign * 0.5f;
        const glm::vec3 centre = o.transform().TransformPoint(local);
        const float facing = -glm::dot(glm::normalize(centre - o.transform().position()), view);
        if (facing > most) {
          most = facing;
          best = centre;
        }
      }
    const glm::vec3 p = camera.WorldToScreenPoint(best);
    return {p.x, p.y};
  }

  // The popup's question, when one is open.
  std::string PopupText() {
    Engine::GameObject* text = Find("PopupText");
    if (!text || !Engine::UI::IsVisible(*text)) return "";
    return text->GetComponent<Engine::Text>()->text;
  }

  glm::vec2 pressAt{0.0f};
};

}  // namespace TutorialTest
