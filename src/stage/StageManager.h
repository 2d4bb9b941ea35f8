// The controller of the puzzle scene: builds the block grid for the chosen stage and applies
// the rules of play to what the blocks report. Its operations are split by concern:
//   StageSetup.cpp       the grid and the screen at set-up, in play and in edit mode
//   HintComputation.cpp  the editor's hint values of rows
//   PlayRules.cpp        breaks, paint, lives, greying of solved rows, clear zeros
//   WonSequence.cpp      the turn, fade and finished model after the last wrong block
//   LayerHiding.cpp      slices hidden and shown by the handles
//   Undo.cpp             taking back breaks and paints, step by step
//   StageProgress.cpp    the stage in progress, kept when the player leaves and resumed
//   StageEditor.cpp      the editor's blocks, hints, export and save
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtx/hash.hpp>

#include "model/PersistentState.h"
#include "model/StageDescription.h"
#include "platform/core/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/time/Time.h"
#include "shell/AudioManager.h"
#include "stage/PicBox.h"

namespace Engine {
class Animator;
class Camera;
class Fader;
class Material;
class MeshRenderer;
class Slider;
}  // namespace Engine

namespace Game::Scripts {

class GameInput;

// An axis-aligned box (centre, size), as the handle drag bounds it.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  glm::vec3 min() const { return center - size * 0.5f; }
  glm::vec3 max() const { return center + size * 0.5f; }
};

class StageManager : public Engine::Component, private PicBoxListener {
 public:
  static constexpr int MAX_STAGE_SIZE = ::Game::Scripts::MAX_STAGE_SIZE;
  static constexpr int HINT_BREAK = ::Game::Scripts::HINT_BREAK;
  static constexpr int EDIT_OBJECT_CELL = 5;  // the one object cell of a fresh editor grid
  static constexpr int EDIT_VIEW_ROOM = 2;  // cells of room the editor's view leaves around the shape

  // Material property and animation trigger identifiers, formed once for the class.
  static const int COLOR;
  static const int TEXTURE;
  static const int EXPLODE;

  // --- set in the scene ---
  std::shared_ptr<PersistentState> State;
  Engine::TemplateRef BoxPrefab;
  std::shared_ptr<Engine::Material> CubePaintMaterial;
  std::shared_ptr<Engine::Material> BreakingMaterial;
  std::shared_ptr<Engine::Material> PaintingMaterial;
  std::shared_ptr<Engine::Material> EditModeMaterial;  // unused by the rules; kept with the scene
  Engine::GameObject* InputBlocker = nullptr;
  Engine::Fader* FadeScreen = nullptr;
  Engine::Slider* HealthBar = nullptr;
  Engine::Fader* GameOverScreen = nullptr;
  Engine::GameObject* EditModeToolBar = nullptr;
  GameInput* gameInput = nullptr;
  Engine::MeshRenderer* Background = nullptr;
  Engine::Camera* camera = nullptr;
  Engine::Animator* BreakingBox = nullptr;
  AudioClipRef HurtAudio;
  AudioClipRef BreakAudio;
  AudioClipRef PaintOnAudio;
  AudioClipRef PaintOffAudio;
  AudioClipRef WinSound;
  AudioClipRef FinishSound;
  AudioClipRef WinMusic;
  int MaxLives = 5;
  StageDescription EmptyStageDescription;
  std::shared_ptr<Engine::Material> HighlightMaterial;  // editor: a cell two solutions disagree on
  std::shared_ptr<Engine::Material> GhostMaterial;      // editor: such a cell that is empty

  // Whether something covers the play (the list of controls, a popup): the clock stands
  // still meanwhile, so that reading the help costs no time.
  std::function<bool()> PlayCovered;

  // Raised when the won sequence has ended: the finished model stands, input is free again.
  Engine::Event<> WonSequenceEnded;

  // --- run-time state ---
  int boxCount = 0;
  std::optional<StageDescription> stage;
  bool stageSet = false;
  glm::vec3 ObjectScale{1.0f};
  Bounds ObjectBounds;
  int CurrentLives = 0;
  std::unordered_map<glm::ivec2, int> HintsMapX;  // editor: shown X hints by row (y, z)
  std::unordered_map<glm::ivec2, int> HintsMapY;  // by row (x, z)
  std::unordered_map<glm::ivec2, int> HintsMapZ;  // by row (x, y)
  std::unordered_set<glm::ivec3> BelongsMap;      // editor: the object cells
  Engine::DateTime startTime;
  int brokenBoxes = 0;
  glm::ivec3 CurrentHideState{0};

  // --- the grid ---
  glm::ivec3 size() const { return size_; }
  // The block of a cell; nullptr outside the grid or once the won sequence has removed them.
  PicBox* Block(int x, int y, int z) const;
  PicBox* Block(glm::ivec3 c) const { return Block(c.x, c.y, c.z); }
  bool IsInsideGrid(glm::ivec3 pos) const;
  // What the view frames, in the turning node's frame: the grid; in the editor the shape as
  // it stood at set-up, with two cells of room on every side.
  Bounds FramedBox() const;
  // What is shown of the grid now, in the same frame: the box of the blocks that stand and no
  // handle hides (the framed box in the editor, or when nothing is shown).
  Bounds ShownBox() const;
  bool editMode() const { return editMode_; }
  bool won() const { return won_; }
  // The stage time of the win, once won.
  double wonSeconds() const { return wonSeconds_; }
  // The stars of the win (PersistentState's star bits) and those the stage held before it,
  // once won; the par time they were measured against.
  int wonStars() const { return wonStars_; }
  int starsBefore() const { return starsBefore_; }
  int parSeconds() const { return parSeconds_; }
  // The finished model placed by the won sequence (nullptr before, or when it failed to load).
  Engine::GameObject* finishedModel() const { return finishedModel_; }

  // --- play rules ---
  Engine::TimeSpan TimeNow() const;
  // What the stage clock shows: the time so far, or the time at which the stage was won or lost.
  Engine::TimeSpan StageTime() const { return finalTime_ ? *finalTime_ : TimeNow(); }
  bool over() const { return won_ || (!editMode_ && CurrentLives <= 0); }
  bool clockPaused() const { return pausedAt_.has_value(); }
  void ClearZeros();
  // Some shown row hint is 0 (clear zeros has something to break).
  bool HasZeroRows() const;

  // --- layer hiding ---
  void HideBlocks(float rawX, float rawY, float rawZ);
  // The same with a handle on the top: rawTop is its local y and peels layers off the high-y
  // side as HandlerX does for x.
  void HideBlocksWithTop(float rawX, float rawTop, float rawZ);

  // --- undo ---
  // Takes back the last step (a break, a paint, or a whole clear zeros); false when there is
  // none or the stage is over. A lost life is never given back.
  bool Undo();
  bool CanUndo() const;
  // Every break and paint change between these two is one step, taken back at once.
  void BeginStep();
  void EndStep();
  std::size_t undoSteps() const { return undoSteps_.size(); }
  // Clear zeros has been used in this stage (it is offered once).
  bool zerosUsed() const { return zerosUsed_; }

  // --- the stage in progress ---
  // A stage left in play keeps its broken and painted blocks, lives and time, and resumes
  // where it was; a stage won or lost starts fresh.
  static constexpr double AUTOSAVE_SECONDS = 2.0;  // a crash loses at most this much play
  static constexpr double CLOCK_SAVE_SECONDS = 30.0;  // and at most this much of the clock
  // Where this stage's progress is kept; empty when the preferences live in memory only.
  std::filesystem::path ProgressFile() const;
  // The saved form of the progress now.
  std::string ProgressText() const;
  // Writes it atomically, or removes the file when the stage is over or untouched.
  void SaveProgress();

  // --- hint computation (editor) ---
  void SetHintOnXAxis(glm::ivec3 coord, bool addHint);
  void SetHintOnYAxis(glm::ivec3 coord, bool addHint);
  void SetHintOnZAxis(glm::ivec3 coord, bool addHint);
  void UpdateHints(PicBox& hitBox);
  void CalculateHints();
  // Computes (add) or removes the shown hint of a block's row along axis 0, 1 or 2.
  void EditModeAddHint(PicBox& hitBox, int axis);
  void EditModeRemoveHint(PicBox& hitBox, int axis);

  // --- the stage editor ---
  // The cell beside hitBox in `direction` joins the shape.
  void AddBlock(PicBox& hitBox, glm::ivec3 direction);
  // The block leaves the shape; the last block of the shape stays (with a note).
  void RemoveBlock(PicBox& hitBox);
  // Puts the stage text on the clipboard and writes the stage file under the kept name; the
  // first save asks for a name (NameWanted) and writes once SaveAs has it.
  void EditModeSave();
  // Checks the name, keeps it and writes the stage file; false (with a note) when the name
  // is refused or the file cannot be written.
  bool SaveAs(const std::string& name);

  // The stage as the editor would export it: the shape's box moved to start at 0, hint rows
  // inside that box. `offset` is the grid cell of the exported (0, 0, 0).
  struct EditorExport {
    StageDescription stage;
    glm::ivec3 offset{0};
  };
  // Nothing, with *error telling the author why, when there is no object cell. forSave logs
  // the normalisation as a save does.
  std::optional<EditorExport> ExportStage(std::string* error = nullptr, bool forSave = false);
  // Replaces every hinted row by the rows of `hints` (an exported stage placed at `offset`).
  void ReplaceHints(const StageDescription& hints, glm::ivec3 offset);
  // The editor's work in grid coordinates, with its name and whether it is unsaved: kept in
  // the shared state while the author plays the stage.
  PersistentState::EditorWork EditorWork();

  // Marks the cells where two solutions differ: object cells take HighlightMaterial, empty
  // ones show as ghosts in GhostMaterial that no tap hits. Until ClearHighlight.
  void HighlightCells(const std::vector<glm::ivec3>& cells);
  void ClearHighlight();
  const std::vector<glm::ivec3>& highlighted() const { return highlighted_; }

  const std::string& editorName() const { return editorName_; }
  bool unsavedChanges() const { return unsaved_; }
  // Moves on every change of the shape or of the hinted rows.
  std::uint64_t editVersion() const { return editVersion_; }
  // A short note for the author (a refused tap, a save); the editor's panel shows it.
  Engine::Event<const std::string&> EditorNote;
  // The first save needs a name: the editor's panel asks for one and calls SaveAs.
  Engine::Event<> NameWanted;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // set-up
  void GameModeAwake();
  void EditMoteAwake();
  void CreateStageBlocks();  // the blocks, placed, with their row hints
  void AssignStageBlocks();  // the object cells
  // play rules
  void OnBoxBroken(PicBox& box) override;
  void OnBoxHurt() override;
  void OnBoxPainted(bool painted) override;
  void OnBoxPaintChanged(PicBox& box) override;
  void CheckBoxHint(glm::ivec3 breakPosition);
  void CheckDeferredBoxHints();
  void UpdateLifeHud();
  // won sequence
  void WinGameRoutine();
  void ReplaceBlocksByFinishedModel();
  // hints
  void SetHintOnAxis(int axis, glm::ivec3 coord, bool addHint);
  // layer hiding
  void ApplyHideState(glm::ivec3 next);
  // undo
  void RecordBreak(glm::ivec3 cell);
  void Unbreak(glm::ivec3 cell);
  // progress
  void RestoreProgress();
  bool ApplyProgress(const std::string& text, std::string* problem);
  std::uint64_t ObjectFingerprint() const;
  void RecountRows();
  void ProgressChanged() { progressDirty_ = true; }
  // editor
  void FrameEditorShape();
  void Edited();
  bool WriteEditorStage(const std::string& name, const StageDescription& exported);

  std::size_t Index(int x, int y, int z) const {
    return (static_cast<std::size_t>(x) * size_.y + y) * size_.z + z;
  }

  glm::ivec3 size_{0};
  std::vector<PicBox*> matrix;  // [x][y][z], flattened; the blocks are children of this node
  bool editMode_ = false;
  bool won_ = false;
  double wonSeconds_ = 0.0;
  int wonStars_ = 0;
  int starsBefore_ = 0;
  int parSeconds_ = 0;
  bool deferBoxHints_ = false;              // clear zeros counts the rows once it is done
  std::vector<glm::ivec3> deferredBreaks_;  // the blocks it broke, in order
  Engine::GameObject* finishedModel_ = nullptr;
  std::string editorName_;  // the name the editor's stage is saved under; empty before
  bool unsaved_ = false;
  std::uint64_t editVersion_ = 0;
  std::vector<glm::ivec3> highlighted_;
  Bounds editorView_;  // the shape's box framed at set-up
  Engine::TemplateRef finishedModelTemplate_;

  // One step of the player's: the cells it broke and those whose paint it changed (a clear
  // zeros or a stroke along a row takes many).
  struct UndoStep {
    std::vector<glm::ivec3> broken;
    std::vector<glm::ivec3> painted;
    bool clearZeros = false;
  };
  std::vector<UndoStep> undoSteps_;
  bool zerosUsed_ = false;
  std::optional<Engine::TimeSpan> finalTime_;
  std::optional<Engine::DateTime> pausedAt_;  // the clock stands still from then
  void PauseClock(bool paused);
  bool progressDirty_ = false;  // changed since the last save
  bool progressKept_ = false;   // a save of this stage is on disk
  double lastSaveTime_ = 0.0;   // unscaled seconds
  double resumedSeconds_ = 0.0;  // the stage time a resumed stage had when it was left
  bool undoing_ = false;        // the changes being made are an undo's, not new steps
  bool grouping_ = false;  // a clear zeros or a stroke: every change joins one step
};

}  // namespace Game::Scripts
