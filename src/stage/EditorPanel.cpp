/*
 * Drives the stage editor's tool bar: keys, notes, the verdict on the stage, hint picking, saving,
 * playing and leaving. Update compares the stage's edit version with the last one checked, exports
 * a changed stage to the worker in EditorChecks, and polls for answers in the same frame loop.
 * Answers carry the version they were asked for, and one that no longer matches is not used.
 * Questions to the player go through the AskName and Confirm callbacks, whose answers come back in
 * NameGiven and LeaveNow.
 */
#include "stage/EditorPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "model/UserStages.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/LoadSceneManager.h"
#include "stage/EditorChecks.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {

const char* const PLAY_SCENE = "Puzzle";

// Unknown leaves the switch for the last return. With openCells 1 and lineSolvable false, a unique
// stage reads "One solution, but line logic leaves 1 cell open".
std::string VerdictText(const EditorVerdict& v) {
  const std::string open = std::to_string(v.openCells) + (v.openCells == 1 ? " cell" : " cells");
  switch (v.uniqueness) {
    case Solver::Uniqueness::Unique:
      if (v.lineSolvable) return "Fair: one solution, line logic finds it";
      return "One solution, but line logic leaves " + open + " open";
    case Solver::Uniqueness::Multiple:
      return "Not unique: " + std::to_string(v.differing.size()) +
             (v.differing.size() == 1 ? " cell differs" : " cells differ") + "; line logic leaves " + open + " open";
    case Solver::Uniqueness::NoSolution:
      return "No solution: the hints contradict each other";
    case Solver::Uniqueness::Unknown:
      break;
  }
  return "Not known in time whether it is unique; line logic leaves " + open + " open";
}

}  // namespace

// Defined where EditorChecks is a complete type, which the owning pointer checks_ needs to delete
// it.
EditorPanel::EditorPanel() = default;
EditorPanel::~EditorPanel() = default;

void EditorPanel::Awake() {
  if (NoteLabel) NoteLabel->text.clear();
}

void EditorPanel::Start() {
  // The worker thread only for a panel that is shown: in play the tool bar stays hidden.
  checks_ = std::make_unique<EditorChecks>();
  // Subscribed here: the stage set itself up in its Awake, which may come after this one's.
  if (!Stage) return;
  // The handlers hold only a weak reference, so a subscription neither keeps the panel alive nor
  // calls into one that is gone.
  auto self = WeakSelf<EditorPanel>();
  noteId_ = Stage->EditorNote.Subscribe([self](const std::string& note) { if (auto me = self.lock()) me->ShowNote(note); });
  nameId_ = Stage->NameWanted.Subscribe([self] {
    if (auto me = self.lock(); me && me->AskName) me->AskName("Name your stage", "");
  });
}

void EditorPanel::OnDestroy() {
  if (Stage) {
    Stage->EditorNote.Unsubscribe(noteId_);
    Stage->NameWanted.Unsubscribe(nameId_);
  }
  checks_.reset();  // cancels the check under way and waits for the worker
}

const std::string& EditorPanel::verdictText() const {
  // The function returns a reference, so the empty text must outlive the call when there is no
  // label.
  static const std::string none;
  return VerdictLabel ? VerdictLabel->text : none;
}

void EditorPanel::Update() {
  if (!Stage || !Stage->editMode() || !checks_) return;
  Engine::Input& input = world().input();
  // Keys are words while a name is typed, and wait while a question is open.
  if (!Engine::InputField::Focused() && !(PopupOpen && PopupOpen())) {
    // The order matches the cases of SelectTool: Num3 is index 2, which selects EditModeAddHint.
    const Engine::Key keys[] = {Engine::Key::Num1, Engine::Key::Num2, Engine::Key::Num3, Engine::Key::Num4};
    for (int tool = 0; tool < 4; ++tool)
      if (input.GetKeyDown(keys[tool], false)) SelectTool(tool);
    if (input.GetKeyDown(Engine::Key::S, true)) Save();
  }

  // Follows the tool Input reports rather than the key pressed, so a change made elsewhere
  // restyles the buttons too.
  if (Input && Input->EditTool() != shownTool_) {
    shownTool_ = Input->EditTool();
    for (int tool = 0; tool < 4; ++tool)
      if (ToolButtons[tool] && StyleTool) StyleTool(*ToolButtons[tool], tool == shownTool_);
  }

  // This comes before the answers are collected, so that checkedVersion_ and pickVersion_ are up
  // to date when ShowVerdict and TakePick run.
  if (Stage->editVersion() != checkedVersion_) {
    // Hints picked for the stage before this change would not fit it.
    if (pickVersion_ != ~std::uint64_t{0}) {
      // The all-ones value means that no pick is awaited; TakePick then drops an answer that still
      // arrives.
      pickVersion_ = ~std::uint64_t{0};
      ShowNote("The stage changed while hints were picked: pick again");
    }
    RequestVerdict();
  }
  ShowVerdict();
  TakePick();

  if (noteLeft_ > 0.0f) {
    noteLeft_ -= world().time().unscaledDeltaTime;
    if (noteLeft_ <= 0.0f && NoteLabel) NoteLabel->text.clear();
  }
}

void EditorPanel::SelectTool(int tool) {
  if (!Input) return;
  switch (tool) {
    case 0: Input->EditModeCreateBlock(); break;
    case 1: Input->EditModeRemoveBlock(); break;
    case 2: Input->EditModeAddHint(); break;
    case 3: Input->EditModeRemoveHint(); break;
    default: break;
  }
}

void EditorPanel::Save() {
  if (Stage) Stage->EditModeSave();
}

void EditorPanel::RequestVerdict() {
  // Recorded before the export, so a stage that cannot be exported is tried once per version and
  // not in every frame.
  checkedVersion_ = Stage->editVersion();
  std::string error;
  auto exported = Stage->ExportStage(&error);
  if (!exported) {
    // This also drops a pick still waiting or running; Update has already reset pickVersion_ and
    // told the player.
    checks_->CancelAll();
    // A negative value means no verdict is awaited; from zero up it is the time waited so far.
    pendingSeconds_ = -1.0f;
    if (VerdictLabel) VerdictLabel->text = error;
    return;
  }
  checks_->RequestVerdict(checkedVersion_, exported->stage, exported->offset);
  pendingSeconds_ = 0.0f;
  // The previous verdict is of another stage: dimmed until the new one comes.
  if (VerdictLabel) VerdictLabel->color.a = 0.5f;
}

void EditorPanel::ShowVerdict() {
  auto verdict = checks_->TakeVerdict();
  // TakeVerdict has emptied the slot, so a verdict for another version is gone and the wait goes
  // on.
  if (!verdict || verdict->version != Stage->editVersion()) {
    if (pendingSeconds_ >= 0.0f) {
      // Taken before the time is added, so "Checking..." is written only in the frame that crosses
      // the limit. A quick verdict replaces the dimmed text without it.
      const bool wasQuick = pendingSeconds_ < CHECKING_AFTER_SECONDS;
      pendingSeconds_ += world().time().unscaledDeltaTime;
      if (wasQuick && pendingSeconds_ >= CHECKING_AFTER_SECONDS && VerdictLabel) VerdictLabel->text = "Checking...";
    }
    return;
  }
  pendingSeconds_ = -1.0f;
  const std::string text = VerdictText(*verdict);
  if (VerdictLabel) {
    VerdictLabel->text = text;
    VerdictLabel->color.a = 1.0f;
  }
  Engine::Log::Info("Verdict: " + text);
  // The list is filled only for a Multiple verdict; for the others this passes no cells.
  Stage->HighlightCells(verdict->differing);
}

void EditorPanel::PickHints() {
  if (!Stage || !checks_) return;
  std::string error;
  auto exported = Stage->ExportStage(&error);
  if (!exported) {
    ShowNote(error);
    return;
  }
  // Kept to recognise the answer. Picking again overwrites it, so an answer for an earlier version
  // no longer counts.
  pickVersion_ = Stage->editVersion();
  checks_->RequestPick(pickVersion_, exported->stage, exported->offset);
  ShowNote("Picking hints...");
}

void EditorPanel::TakePick() {
  auto picked = checks_->TakePick();
  if (!picked) return;
  if (picked->version != Stage->editVersion() || picked->version != pickVersion_) return;
  // Cleared before ReplaceHints: if that raises the edit version, the next Update must not take it
  // for a change made during the pick.
  pickVersion_ = ~std::uint64_t{0};
  Stage->ReplaceHints(picked->stage, picked->offset);
  const std::string counts = std::to_string(picked->shown) + " of " + std::to_string(picked->total);
  Engine::Log::Info("Picked hints: " + counts + (picked->lineSolvable ? ", line-solvable" : ", not line-solvable"));
  ShowNote(picked->lineSolvable ? "Picked " + counts + " hints"
                                : "Even every hint leaves guessing: all " + counts + " kept");
}

void EditorPanel::Play() {
  if (!Stage) return;
  std::string error;
  auto exported = Stage->ExportStage(&error);
  if (!exported) {
    ShowNote(error);
    return;
  }
  // Reached only after a successful export, so a failed one leaves the state as it was. Editor
  // keeps the work in progress, while PlayStage gets the exported form.
  auto state = Stage->State;
  state->Editor = Stage->EditorWork();
  state->PlayStage = exported->stage;
  state->EditMode = false;
  state->World = USER_WORLD;
  state->Stage = Stage->editorName();
  Engine::Log::Info("Playing the editor's stage");
  LoadSceneManager::LoadScene(PLAY_SCENE);
}

void EditorPanel::Leave() {
  // Without unsaved changes, or with no Confirm callback set, the panel leaves at once.
  if (Stage && Stage->unsavedChanges() && Confirm) {
    Confirm("Leave without saving?\nThe changes since the last save are lost.",
            Engine::WhileAlive(*this, &EditorPanel::LeaveNow));
    return;
  }
  LeaveNow();
}

void EditorPanel::LeaveNow() {
  if (Stage && Stage->State) {
    // Drops what Play may have stored, so neither the work nor the played stage outlives the
    // editor session in the state.
    Stage->State->Editor.reset();
    Stage->State->PlayStage.reset();
    Stage->State->EditMode = false;
  }
  LoadSceneManager::LoadScene(LeaveScene);
}

void EditorPanel::NameGiven(const std::string& name) {
  if (!Stage) return;
  std::string problem;
  const auto kept = CheckUserStageName(name, &problem);
  if (!kept) {
    // Asks again with the problem as the question and the typed name handed back; the new answer
    // is checked from the start.
    if (AskName) AskName(problem, name);
    return;
  }
  // Confirm may call this after NameGiven has returned, so it owns a copy of the checked name and
  // tests again that the panel and stage exist.
  auto save = [self = WeakSelf<EditorPanel>(), name = *kept] {
    auto me = self.lock();
    if (me && me->Stage && !me->Stage->SaveAs(name) && me->AskName) me->AskName("Not saved; try again", name);
  };
  // Another stage of that name would be lost without a word.
  const std::vector<std::string> mine = ListUserStages();
  // The stage's own current name is exempt, so saving it again under that name asks nothing.
  if (*kept != Stage->editorName() && std::find(mine.begin(), mine.end(), *kept) != mine.end() && Confirm) {
    Confirm("\"" + *kept + "\" exists already.\nReplace it with this stage?", save);
    return;
  }
  save();
}

void EditorPanel::ShowNote(const std::string& text) {
  if (NoteLabel) NoteLabel->text = text;
  // Each note restarts the full time, so it does not vanish early with what an older one had left.
  noteLeft_ = NOTE_SECONDS;
}

}  // namespace Game::Scripts
