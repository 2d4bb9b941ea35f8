// The stage editor's screen around the grid: the tool bar (four tools, save, pick hints,
// play), the solver's verdict on the stage as it would be exported, short notes, the popup
// that asks for a name or whether to leave unsaved work, and the desktop keys (1 to 4 pick a
// tool, Ctrl+S saves, Escape leaves).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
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
  // The popup: a title, a text field shown only when a name is asked for, a line for what
  // went wrong, and OK / Cancel.
  Engine::GameObject* Popup = nullptr;
  Engine::Text* PopupTitle = nullptr;
  Engine::InputField* NameField = nullptr;
  Engine::Text* PopupProblem = nullptr;
  Engine::Button* PopupOk = nullptr;
  Engine::Button* PopupCancel = nullptr;
  std::string LeaveScene = "TitleScreen";  // where leaving the editor goes

  void SelectTool(int tool);
  void Save();
  void PickHints();
  void Play();
  // Leaves at once when the work is saved; otherwise asks first.
  void Leave();

  const std::string& verdictText() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Asking { Nothing, Name, Leave };
  void AskName();
  void AskLeave();
  void ClosePopup();
  void PopupConfirmed();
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
  Asking asking_ = Asking::Nothing;
  int noteId_ = 0, nameId_ = 0;
};

}  // namespace Game::Scripts
