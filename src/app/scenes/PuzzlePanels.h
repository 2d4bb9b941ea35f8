// The puzzle's ways out: Menu and the back key (asking first while a stage is in progress),
// the won panel ("WonPanel": the stage's name, its stars "WonStars" with a "New" tag over each
// one earned for the first time, its time, best time and par, "NextStageButton", "StagesButton") and, on the game-over screen, "RetryButton" and "StagesButton".
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace Engine

namespace Game::Scripts {
class EditorPanel;
class StageManager;
}

namespace Game::App {

class PuzzlePanels : public Engine::Component {
 public:
  static constexpr const char* STAGES_SCENE = "StageChoice";
  static constexpr const char* EDITOR_SCENE = "Editor";
  static constexpr const char* MY_STAGES_SCENE = "MyStages";
  // The won panel's size and its stars', canvas units: the camera frames the finished model in
  // the room above it.
  static constexpr glm::vec2 WON_PANEL_SIZE{640.0f, 340.0f};
  static constexpr float WON_PANEL_MARGIN = 24.0f;
  // On a landscape screen the won panel stands at the right, the model left of it; on a
  // portrait one at the foot, the model above it.
  static bool WonPanelBeside(glm::vec2 canvasSize) { return canvasSize.x > 1.3f * canvasSize.y; }
  static constexpr float WON_STAR_SIZE = 64.0f;
  static constexpr float WON_STAR_GAP = 110.0f;

  Scripts::StageManager* Stage = nullptr;
  Engine::GameObject* WonPanel = nullptr;
  Engine::Text* WonStageName = nullptr;
  Engine::Text* WonTime = nullptr;
  Engine::Text* WonBestTime = nullptr;
  Engine::Text* WonPar = nullptr;
  Engine::Button* NextStageButton = nullptr;
  Scripts::EditorPanel* Editor = nullptr;  // in edit mode the editor leaves by its own rules

  // Menu and the back key: straight to the stage choice once the stage is over, else after
  // the player has said yes in the popup.
  void Leave();
  // Where the way out of this stage leads: the stage choice, the player's own stages, or the
  // editor the stage was tried from.
  static const char* ExitScene();
  // A stage is in progress: set up for play, neither won nor lost.
  bool InProgress() const;
  // The stage after this one in play order: the next of its world, else the first of the
  // next world that has stages; nothing after the very last.
  static std::optional<std::pair<int, std::string>> NextStage(int world, const std::string& stage);

  // Makes the won panel and the game-over screen's buttons under the puzzle's canvas.
  void Build(Engine::World& world, Engine::GameObject& canvas, Engine::GameObject& gameOverScreen);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void GoTo(const char* scene);
  void ShowWon();
  void ShowStars();
  void GoToNextStage();
};

}  // namespace Game::App
