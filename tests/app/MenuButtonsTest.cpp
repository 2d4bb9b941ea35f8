// The menu buttons, the back key and the popup, each in a small scene of its own, pressed as
// a player presses them.
#include <string>
#include <vector>

#include "shell/ShellFixture.h"
#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "platform/ui/Fader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/BackButton.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneButton.h"
#include "shell/LoadSceneManager.h"
#include "shell/LoadStageButton.h"
#include "shell/PopupController.h"
#include "shell/PreviousSceneButton.h"

namespace {

using Engine::Preferences;
using Game::Scripts::BackButton;
using Game::Scripts::PersistentState;

// A canvas with one button in the middle of the screen.
Engine::Button& MakeButton(Engine::World& world, const std::string& name) {
  // Each call makes a canvas of its own and leaves the button at its default position, so two
  // buttons in one scene lie on top of each other until the caller sets an anchoredPosition.
  Engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  canvas.AddComponent<Engine::RectTransform>().Stretch();
  Engine::GameObject& object = world.CreateObject(name, &canvas);
  object.AddComponent<Engine::RectTransform>().sizeDelta = {200.0f, 80.0f};
  object.AddComponent<Engine::Image>();
  return object.AddComponent<Engine::Button>();
}

// Drives small scenes through taps, key presses and counted frames. A test calls Open first, since
// that creates the world the other helpers and the input calls work on.
class MenuButtonsTest : public ShellTest::ShellFixture {
 protected:
  // Scenes "TitleScreen", "Other" and "Puzzle"; each builds what `content` says for its name.
  void Open(std::function<void(Engine::World&, const std::string&)> content) {
    // Has to come first: the lines below add scenes to the new world and load one of them.
    NewWorld();
    Game::Scripts::LoadSceneManager::SetLoadingScreenTemplate(Game::App::LoadingScreenTemplate());
    world->AddScene("Startup", [](Engine::Scene&) {});
    // The scene functions run after this loop, and again whenever their scene is loaded, so each
    // keeps its own copy of `content` and of the name. Whatever `content` captures by reference
    // must live as long as the test does.
    for (const char* name : {"TitleScreen", "Other", "Puzzle"})
      world->AddScene(name, [content, scene = std::string(name)](Engine::Scene& s) { content(s.world(), scene); });
    world->LoadScene("TitleScreen");
    Game::Scripts::GameAnalytics::Initialize(nullptr);
    // These two frames count towards anything timed: a test that measures a fade starts with 2/60
    // s already gone.
    Frames(2);
  }
  // Gives up at the limit of 200 and returns false, so callers wrap it in ASSERT_TRUE to stop
  // before touching a scene that never came.
  bool WaitForScene(const std::string& name) { return RunUntil([&] { return ActiveScene() == name; }, 200); }
  std::vector<std::string> Events(const std::string& name) {
    // Events still waiting to be written would be missing from the query, so they are flushed
    // first.
    Engine::Analytics::Flush();
    std::vector<std::string> params;
    for (const auto& row : Rows("SELECT name, params FROM events ORDER BY id"))
      if (row[0] == name) params.push_back(row[1]);
    // One entry for each event of that name, oldest first; the tests use the size as a count of
    // all events since the start, not since the last call.
    return params;
  }
};

TEST_F(MenuButtonsTest, AStageButtonShowsItsNameOnlyOnceWonAndAlwaysOpensThePuzzleInPlayMode) {
  auto state = PersistentState::Shared();
  // Set to true so that the false expected after the tap can only come from the button.
  state->EditMode = true;
  auto build = [state](Engine::World& w, const std::string& scene) {
    if (scene != "TitleScreen") return;
    for (const char* stage : {"Kite", "Moon"}) {
      Engine::Button& b = MakeButton(w, std::string("Stage_") + stage);
      // The centres are 300 apart and a button is 80 high, so a tap on one cannot land on the
      // other.
      b.gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition = {0.0f, stage[0] == 'K' ? 150.0f : -150.0f};
      Engine::GameObject& label = w.CreateObject("Label", &b.gameObject());
      label.AddComponent<Engine::RectTransform>().Stretch();
      auto& button = b.gameObject().AddComponent<Game::Scripts::LoadStageButton>();
      button.WorldNumber = 3;
      button.StageNumber = stage[0] == 'K' ? 4 : 12;
      button.StageName = stage;
      button.State = state;
      button.Text = &label.AddComponent<Engine::Text>();
    }
  };
  // Stored before the scenes are built, because a button settles its label when it starts.
  state->SetLevelRecord("Moon", 30.0);
  Open(build);
  // Looks the label up anew on each call: reloading the title builds new objects, and a pointer
  // kept from the first visit would be stale.
  auto label = [&](const char* name) { return Find(name)->FindChild("Label")->GetComponent<Engine::Text>()->text; };
  EXPECT_EQ(label("Stage_Kite"), "Stage 4 - ???");
  EXPECT_EQ(label("Stage_Moon"), "Stage 12 - Moon");

  // Drops earlier plays, so the check for silence below covers this tap alone.
  backend.sound.ClearPlays();
  Tap(*Find("Stage_Kite"));
  EXPECT_TRUE(log.Contains("Click"));
  EXPECT_FALSE(state->EditMode);
  EXPECT_EQ(state->Stage, "Kite");
  EXPECT_EQ(state->World, 3);
  ASSERT_TRUE(WaitForScene("Puzzle"));
  EXPECT_TRUE(backend.sound.plays().empty()) << "a stage button makes no click of its own";

  // Won now: the next time the button starts, the name replaces the question marks.
  state->SetLevelRecord("Kite", 12.0);
  Game::Scripts::LoadSceneManager::LoadScene("TitleScreen");
  ASSERT_TRUE(WaitForScene("TitleScreen"));
  // Gives the rebuilt buttons a frame to start before their labels are read.
  Frames(1);
  EXPECT_EQ(label("Stage_Kite"), "Stage 4 - Kite");
}

TEST_F(MenuButtonsTest, ASceneButtonClicksAndOpensItsScene) {
  Open([](Engine::World& w, const std::string& scene) {
    if (scene != "TitleScreen") return;
    auto& b = MakeButton(w, "Go").gameObject().AddComponent<Game::Scripts::LoadSceneButton>();
    b.SceneName = "Other";
    b.ClickAudio = Engine::LoadAudioClip("Audio/Click.wav");
  });
  Tap(*Find("Go"));
  ASSERT_TRUE(WaitForScene("Other"));
  // An ASSERT, since front() on an empty list is undefined.
  ASSERT_FALSE(backend.sound.plays().empty());
  EXPECT_EQ(backend.sound.plays().front().clip, "Click");
}

TEST_F(MenuButtonsTest, ThePreviousSceneButtonGoesBackAndForthAndToTheTitleScreenOnAFirstRun) {
  Open([](Engine::World& w, const std::string&) {
    MakeButton(w, "Back").gameObject().AddComponent<Game::Scripts::PreviousSceneButton>();
  });
  Game::Scripts::LoadSceneManager::LoadScene("Other");
  ASSERT_TRUE(WaitForScene("Other"));
  Frames(1);
  // Nothing stored yet: the title screen.
  Preferences::DeleteKey(Game::Scripts::LoadSceneManager::PREVIOUS_SCENE_KEY);
  Tap(*Find("Back"));
  ASSERT_TRUE(WaitForScene("TitleScreen"));
  Frames(1);

  // Only this first step is set by hand. The two presses after the next one succeed only if each
  // scene change stores the scene it leaves.
  Preferences::SetString(Game::Scripts::LoadSceneManager::PREVIOUS_SCENE_KEY, "Other");
  Tap(*Find("Back"));
  ASSERT_TRUE(WaitForScene("Other"));
  Frames(1);
  Tap(*Find("Back"));
  ASSERT_TRUE(WaitForScene("TitleScreen"));
  Frames(1);
  Tap(*Find("Back"));
  ASSERT_TRUE(WaitForScene("Other"));
}

TEST_F(MenuButtonsTest, TheBackKeyIsReportedEvenWithoutAnActionAndAnOverrideTakesItsPlace) {
  int actions = 0;
  Open([&actions](Engine::World& w, const std::string& scene) {
    // Both scenes have a handler, but the title's has no action, so the first press shows that
    // reporting does not depend on one.
    auto& back = w.CreateObject("Back").AddComponent<BackButton>();
    if (scene == "Other") back.OnBackButton.push_back([&actions] { ++actions; });
  });
  world->input().PressKey(Engine::Key::Escape);
  Frames(1);
  EXPECT_EQ(Events("backKeyPressed").size(), 1u);

  Game::Scripts::LoadSceneManager::LoadScene("Other");
  ASSERT_TRUE(WaitForScene("Other"));
  Frames(1);
  world->input().PressKey(Engine::Key::Escape);
  Frames(1);
  EXPECT_EQ(actions, 1);

  int overridden = 0;
  // The override is static, not part of one handler, and refers to a local of this test; the last
  // check makes sure it is gone once the next scene's handler has started.
  BackButton::BackButtonOverride = [&overridden] { ++overridden; };
  world->input().PressKey(Engine::Key::Escape);
  Frames(1);
  EXPECT_EQ(overridden, 1);
  EXPECT_EQ(actions, 1);
  // One press on the title, one with the action and one with the override: 1 + 1 + 1 = 3.
  EXPECT_EQ(Events("backKeyPressed").size(), 3u);

  // The next scene's handler starts without it.
  Game::Scripts::LoadSceneManager::LoadScene("TitleScreen");
  ASSERT_TRUE(WaitForScene("TitleScreen"));
  Frames(1);
  EXPECT_FALSE(BackButton::BackButtonOverride);
}

TEST_F(MenuButtonsTest, QuitApplicationSaysSoAndQuits) {
  Open([](Engine::World& w, const std::string&) {
    auto& back = w.CreateObject("Back").AddComponent<BackButton>();
    // The action is stored inside the component it calls. An owning pointer there would form a
    // cycle and keep the component alive, so it holds a weak one and locks it for the call.
    auto weak = back.WeakSelf<BackButton>();
    back.OnBackButton.push_back([weak] {
      if (auto b = weak.lock()) b->QuitApplication();
    });
  });
  EXPECT_FALSE(world->quitRequested());
  world->input().PressKey(Engine::Key::Escape);
  Frames(1);
  EXPECT_TRUE(log.Contains("Quit Application"));
  EXPECT_TRUE(world->quitRequested());
  EXPECT_EQ(world->exitCode(), 0);
}

TEST_F(MenuButtonsTest, ThePopupFadesInBackdropThenPanelAndOkRunsEveryActionShown) {
  // Filled in while the title scene is built and valid only while that scene stays loaded, so this
  // test never leaves it.
  Game::Scripts::PopupController* popup = nullptr;
  Open([&popup](Engine::World& w, const std::string& scene) {
    if (scene != "TitleScreen") return;
    Engine::Button& ok = MakeButton(w, "Ok");
    Engine::Button& cancel = MakeButton(w, "Cancel");
    cancel.gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition = {0.0f, -200.0f};
    auto& p = w.CreateObject("Popup").AddComponent<Game::Scripts::PopupController>();
    p.OkButton = &ok;
    p.CancelButton = &cancel;
    p.Text = &w.CreateObject("Text").AddComponent<Engine::Text>();
    p.BackgroundCanvasGroup = &w.CreateObject("Backdrop").AddComponent<Engine::Fader>();
    p.PopupCanvasGroup = &w.CreateObject("Panel").AddComponent<Engine::Fader>();
    // Both faders start invisible, and are set here before the first frame can begin the fade.
    p.BackgroundCanvasGroup->alpha = 0.0f;
    p.PopupCanvasGroup->alpha = 0.0f;
    popup = &p;
  });
  // Two frames in: 2/60 s of the backdrop's 0.3 s; the panel waits its turn.
  EXPECT_GT(popup->BackgroundCanvasGroup->alpha, 0.0f);
  EXPECT_FLOAT_EQ(popup->PopupCanvasGroup->alpha, 0.0f);
  // With the two frames from Open this makes 19, or about 0.317 s: just past the backdrop's 0.3 s,
  // so the panel may have begun and is only held below 0.1.
  Frames(17);  // 0.3 s
  EXPECT_NEAR(popup->BackgroundCanvasGroup->alpha, 0.5f, 0.02f);
  EXPECT_LT(popup->PopupCanvasGroup->alpha, 0.1f);
  // 39 frames in all, 0.65 s, by which time both fades must have ended.
  Frames(20);
  EXPECT_FLOAT_EQ(popup->BackgroundCanvasGroup->alpha, 0.5f);
  EXPECT_FLOAT_EQ(popup->PopupCanvasGroup->alpha, 1.0f);

  std::vector<std::string> ran;
  popup->Show("First?", [&ran] { ran.push_back("ok 1"); }, [&ran] { ran.push_back("cancel 1"); });
  // A second Show replaces the text but adds its actions to those of the first.
  popup->Show("Second?", [&ran] { ran.push_back("ok 2"); }, [&ran] { ran.push_back("cancel 2"); });
  EXPECT_EQ(popup->Text->text, "Second?");
  Tap(*Find("Ok"));
  EXPECT_EQ(ran, (std::vector<std::string>{"ok 1", "ok 2"}));
  Tap(*Find("Cancel"));
  // `ran` is not cleared between the taps, so the list holds the OK pair followed by the cancel
  // pair; pressing OK has not dropped the cancel actions.
  EXPECT_EQ(ran, (std::vector<std::string>{"ok 1", "ok 2", "cancel 1", "cancel 2"}));
}

}  // namespace
