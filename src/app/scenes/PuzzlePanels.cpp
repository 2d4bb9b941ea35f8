/*
 * Runs the panels that end a puzzle stage and decides where the player goes next. Build creates
 * the win panel and the buttons of the game-over screen, Awake hides the win panel, and Start
 * waits for the stage's WonSequenceEnded, upon which ShowWon fills and shows it. The World and
 * Stage in the shared PersistentState say what is being played: ExitScene and NextStage's callers
 * read them, and GoToNextStage changes them before it reloads the scene.
 */
#include "app/scenes/PuzzlePanels.h"

#include <algorithm>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/Popup.h"
#include "app/scenes/StarRow.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "model/UserStages.h"
#include "model/WorldProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/LoadSceneManager.h"
#include "shell/MenuChoice.h"
#include "stage/EditorPanel.h"
#include "stage/StageManager.h"

namespace Game::App {

// True only while leaving would lose a running attempt: the stage is set up, is not being edited,
// is not won, and has lives left. Leave asks for confirmation in just this case.
bool PuzzlePanels::InProgress() const {
  return Stage && Stage->stageSet && !Stage->editMode() && !Stage->won() && Stage->CurrentLives > 0;
}

void PuzzlePanels::Leave() {
  // In edit mode the editor panel handles leaving by itself, so neither the exit scene nor the
  // question below applies.
  if (Stage && Stage->editMode() && Editor) {
    Editor->Leave();
    return;
  }
  const char* target = ExitScene();
  if (!InProgress()) {
    GoTo(target);
    return;
  }
  // A second request while a popup is open is dropped, so questions do not pile up.
  if (PopupOpen(world())) return;
  ShowPopup(world(), "Leave this stage?", [target] { GoTo(target); });
}

const char* PuzzlePanels::ExitScene() {
  // A stage tried from the editor goes back to the editor, with the work as it was; one of the
  // player's own stages to their list.
  auto state = Scripts::PersistentState::Shared();
  // Tested before the world, so a try from the editor returns there whichever world is set.
  if (state->PlaysEditorStage()) return EDITOR_SCENE;
  if (state->World == Scripts::USER_WORLD) return MY_STAGES_SCENE;
  return STAGES_SCENE;
}

void PuzzlePanels::GoTo(const char* scene) {
  // The stage choice opens on the world of the stage left, however the stage was reached
  // (the command line's --stage, Next stage into another world).
  if (std::string(scene) == STAGES_SCENE) Scripts::MenuChoice::ChooseWorld(Scripts::PersistentState::Shared()->World);
  Scripts::LoadSceneManager::LoadScene(scene);
}

// Finds the stage after this one, moving on to later worlds when the current one has no more. With
// worlds 1, 2 and 3, of which 2 is empty, the last stage of world 1 leads to the first of world 3.
// Returns nothing after the last stage, or when a world that is not listed has no following stage
// of its own.
std::optional<std::pair<int, std::string>> PuzzlePanels::NextStage(int world, const std::string& stage) {
  const std::vector<std::string> stages = Scripts::ListStageAssets(world);
  auto at = std::find(stages.begin(), stages.end(), stage);
  // The first test must come first, as at + 1 is not valid on the end iterator. A stage that is
  // not in the list also falls through to the next world.
  if (at != stages.end() && at + 1 != stages.end()) return std::make_pair(world, *(at + 1));
  const std::vector<int> worlds = Scripts::ListWorlds();
  auto w = std::find(worlds.begin(), worlds.end(), world);
  if (w == worlds.end()) return std::nullopt;
  // Steps past the current world before looking, and skips worlds without stages.
  for (++w; w != worlds.end(); ++w) {
    const std::vector<std::string> next = Scripts::ListStageAssets(*w);
    if (!next.empty()) return std::make_pair(*w, next.front());
  }
  return std::nullopt;
}

// Creates the widgets with empty texts, since the result is not known yet; ShowWon writes them
// later. The retry and stages buttons of a lost game go onto the caller's gameOverScreen, whose
// visibility is not handled here.
void PuzzlePanels::Build(Engine::World& world, Engine::GameObject& canvas, Engine::GameObject& gameOverScreen) {
  // Low on the screen, so the finished model stays in view above it.
  // Beside or below the finished model, so that it stays in view.
  const bool beside = WonPanelBeside(Theme::CanvasSize(world));
  WonPanel = &Theme::MakePanel(world, canvas, "WonPanel",
                               beside ? Theme::At({1.0f, 0.5f}, {-WON_PANEL_MARGIN, 0.0f}, WON_PANEL_SIZE)
                                      : Theme::At({0.5f, 0.0f}, {0.0f, WON_PANEL_MARGIN}, WON_PANEL_SIZE));
  WonStageName = &Theme::MakeLabel(world, *WonPanel, "WonStageName", "", Theme::FONT_HEADING,
                                   Theme::At({0.5f, 1.0f}, {0.0f, -22.0f}, {580.0f, 58.0f}));
  // The stars go between the name and the times once the win is known (ShowWon).
  WonTime = &Theme::MakeLabel(world, *WonPanel, "WonTime", "", Theme::FONT_BODY,
                              Theme::At({0.5f, 0.0f}, {-200.0f, 110.0f}, {190.0f, 40.0f}));
  // The three times stand 200 units apart and are 190 wide, which leaves 10 between them.
  WonBestTime = &Theme::MakeLabel(world, *WonPanel, "WonBestTime", "", Theme::FONT_BODY,
                                  Theme::At({0.5f, 0.0f}, {0.0f, 110.0f}, {190.0f, 40.0f}), Theme::MUTED_TEXT);
  WonPar = &Theme::MakeLabel(world, *WonPanel, "WonPar", "", Theme::FONT_BODY,
                             Theme::At({0.5f, 0.0f}, {200.0f, 110.0f}, {190.0f, 40.0f}), Theme::MUTED_TEXT);
  NextStageButton = &Theme::MakeButton(world, *WonPanel, "NextStageButton", "Next stage",
                                       Theme::At({0.5f, 0.0f}, {140.0f, 24.0f}, {260.0f, 80.0f}),
                                       Theme::ButtonStyle::Primary, Theme::Icon::Next);
  Engine::Button& wonStages = Theme::MakeButton(world, *WonPanel, "StagesButton", "Stages",
                                                Theme::At({0.5f, 0.0f}, {-140.0f, 24.0f}, {260.0f, 80.0f}),
                                                Theme::ButtonStyle::Secondary, Theme::Icon::Menu);

  Engine::Button& retry = Theme::MakeButton(world, gameOverScreen, "RetryButton", "Retry",
                                            Theme::At({0.5f, 0.3f}, {140.0f, 0.0f}, {260.0f, 88.0f}),
                                            Theme::ButtonStyle::Primary, Theme::Icon::Retry);
  Engine::Button& lostStages = Theme::MakeButton(world, gameOverScreen, "StagesButton", "Stages",
                                                 Theme::At({0.5f, 0.3f}, {-140.0f, 0.0f}, {260.0f, 88.0f}),
                                                 Theme::ButtonStyle::Secondary, Theme::Icon::Menu);

  auto self = WeakSelf<PuzzlePanels>();
  // ExitScene is asked at the press, not while building, so the state at that moment decides the
  // target. The lambda captures nothing and therefore serves both panels.
  auto stages = [] {
    Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
    GoTo(ExitScene());
  };
  wonStages.onClick.Subscribe(stages);
  lostStages.onClick.Subscribe(stages);
  retry.onClick.Subscribe([] {
    Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
    Scripts::LoadSceneManager::ReloadScene();
  });
  // Bound through WhileAlive because the handler needs this component, unlike the handlers above,
  // which use only static calls.
  NextStageButton->onClick.Subscribe(Engine::WhileAlive(*this, &PuzzlePanels::GoToNextStage));
}

void PuzzlePanels::Awake() {
  if (WonPanel) WonPanel->SetActive(false);
}

void PuzzlePanels::Start() {
  // Stage has to be assigned before Start runs; otherwise nothing is subscribed and a win does not
  // bring up the panel.
  if (!Stage) return;
  Stage->WonSequenceEnded.Subscribe(Engine::WhileAlive(*this, &PuzzlePanels::ShowWon));
}

void PuzzlePanels::ShowWon() {
  if (!WonPanel || !Stage || Stage->editMode()) return;
  auto state = Scripts::PersistentState::Shared();
  const std::string& stage = state->Stage;
  // The player's stages keep their records under a key of their own; a try of an unnamed
  // stage from the editor keeps none and shows the time it took.
  const std::string key = state->RecordKey();
  if (WonStageName) WonStageName->text = stage.empty() ? "Your stage" : stage;
  // An empty key means that no record exists, so the time comes straight from the stage; otherwise
  // it is the time stored under the key.
  const std::optional<double> time =
      key.empty() ? std::optional<double>(Stage->wonSeconds()) : state->CompletedLevels.find(key);
  const std::optional<double> best = key.empty() ? time : state->BestTime(key);
  if (WonTime) WonTime->text = "Time " + FormatStageTime(time.value_or(0.0));
  // Falls back from the best time to this time, then to 0, so the label always has a value.
  if (WonBestTime) WonBestTime->text = "Best " + FormatStageTime(best.value_or(time.value_or(0.0)));
  if (WonPar) WonPar->text = "Par " + FormatStageTime(Stage->parSeconds());
  ShowStars();
  // Not into a world this win has not opened.
  const auto next = NextStage(state->World, stage);
  // Offered only if leaving would lead to the stage choice, which rules out editor tries and the
  // player's own stages, and if the next stage lies in this world or in one already open.
  if (NextStageButton)
    NextStageButton->gameObject().SetActive(ExitScene() == STAGES_SCENE && next &&
                                            (next->first == state->World || Scripts::StandingOf(next->first, *state).open));
  // Shown last, when the texts, stars and button are already set.
  WonPanel->SetActive(true);
}

// Relies on ShowWon having checked Stage and WonPanel. Each call makes a new star row.
void PuzzlePanels::ShowStars() {
  Engine::World& w = world();
  // A bit mask in which star n is bit n - 1. With stars = 0b111 now and 0b001 before, fresh is
  // 0b110, so the second and third stars are marked "New".
  const int stars = Stage->wonStars();
  // A try of an unnamed stage keeps no stars, so none of them is new.
  const int fresh = Scripts::PersistentState::Shared()->RecordKey().empty() ? 0 : stars & ~Stage->starsBefore();
  Engine::GameObject& row = MakeStarRow(w, *WonPanel, "WonStars", Theme::At({0.5f, 1.0f}, {0.0f, -92.0f}), stars,
                                        WON_STAR_SIZE, WON_STAR_GAP);
  // Indexed by star - 1, so it needs an entry for every star up to MAX_STARS.
  static constexpr const char* CAPTIONS[] = {"Won", "No life lost", "Within par"};
  for (int star = 1; star <= Scripts::PersistentState::MAX_STARS; ++star) {
    // Slots are found by the names that MakeStarRow gives them; a star without a slot gets no
    // caption.
    Engine::GameObject* slot = row.FindChild("Star_" + std::to_string(star));
    if (!slot) continue;
    Theme::MakeLabel(w, *slot, "Caption", CAPTIONS[star - 1], Theme::FONT_SMALL,
                     Theme::At({0.5f, 0.0f}, {0.0f, -30.0f}, {WON_STAR_SIZE + WON_STAR_GAP, 28.0f}),
                     (stars & (1 << (star - 1))) ? Theme::TEXT : Theme::MUTED_TEXT);
    if (fresh & (1 << (star - 1)))
      Theme::MakeLabel(w, *slot, "New", "New", Theme::FONT_SMALL, Theme::At({1.0f, 1.0f}, {68.0f, 0.0f}, {64.0f, 28.0f}),
                       Theme::SUCCESS);
  }
}

// Works out the next stage again from the shared state instead of keeping ShowWon's result.
// Whether its world is open is not tested here: ShowWon hides the button when it is not.
void PuzzlePanels::GoToNextStage() {
  auto state = Scripts::PersistentState::Shared();
  const auto next = NextStage(state->World, state->Stage);
  if (!next) return;
  Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
  // The state must be complete before ReloadScene, because the same scene is loaded again and only
  // the state tells it which stage to play.
  state->EditMode = false;
  state->World = next->first;
  state->Stage = next->second;
  Scripts::MenuChoice::ChooseWorld(next->first);
  Scripts::LoadSceneManager::ReloadScene();
}

}  // namespace Game::App
