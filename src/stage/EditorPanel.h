// The stage editor's screen around the grid: the tool bar (four tools, save, pick hints,
// play), the solver's verdict on the stage as it would be exported, short notes, asking for
// a name or whether to leave unsaved work, and the desktop keys (1 to 4 pick a tool, Ctrl+S
// saves).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Game::Scripts {

class EditorChecks;
class GameInput;
class StageManager;

class EditorPanel : public Engine::Component {
 public:
  static constexpr float NOTE_SECONDS = 3.0f;

  EditorPanel();
  ~EditorPanel() override;

  // --- set in the scene ---
  StageManager* Stage = nullptr;
  GameInput* Input = nullptr;
  std::array<Engine::Button*, 4> ToolButtons{};  // add block, remove block, add hint, remove hint
  // Gives a tool button its selected or plain look.
  std::function<void(Engine::Button&, bool selected)> StyleTool;
  Engine::Text* VerdictLabel = nullptr;
  Engine::Text* NoteLabel = nullptr;
  // The game's popup, opened by the scene: a question with OK and Cancel; and the same with
  // a text field for the stage's name, which calls NameGiven with what was typed.
  std::function<void(const std::string& question, std::function<void()> onOk)> Confirm;
  std::function<void(const std::string& message, const std::string& name)> AskName;
  std::function<bool()> PopupOpen;
  std::string LeaveScene = "TitleScreen";  // where leaving the editor goes

  void SelectTool(int tool);
  void Save();
  void PickHints();
  void Play();
  // Leaves at once when the work is saved; otherwise asks first.
  void Leave();
  // The name typed into the popup: kept and saved, or asked for again with the reason.
  void NameGiven(const std::string& name);

  const std::string& verdictText() const;
  // A verdict for the stage as it is now has been asked for and not yet shown.
  bool verdictPending() const { return pendingSeconds_ >= 0.0f; }
  // How long a check may take before the verdict line says it is checking: a quick answer
  // replaces the previous one without a flicker in between.
  static constexpr float CHECKING_AFTER_SECONDS = 0.25f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowNote(const std::string& text);
  void RequestVerdict();
  void ShowVerdict();
  void TakePick();
  void LeaveNow();

  std::unique_ptr<EditorChecks> checks_;
  std::uint64_t checkedVersion_ = ~std::uint64_t{0};
  std::uint64_t pickVersion_ = ~std::uint64_t{0};  // the version hints were asked for, if any
  int shownTool_ = -1;
  float noteLeft_ = 0.0f;
  float pendingSeconds_ = -1.0f;  // time the current check has taken; below 0: none waits
  int noteId_ = 0, nameId_ = 0;
};

}  // namespace Game::Scripts
