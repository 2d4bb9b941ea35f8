/*
 * Labels a stage button and, on a click, writes the chosen stage into the game state before
 * opening "Puzzle".
 */
#include "shell/LoadStageButton.h"

#include "model/PersistentState.h"
#include "platform/io/Log.h"
#include "platform/ui/Text.h"
#include "shell/LoadSceneManager.h"

namespace Game::Scripts {

std::string LoadStageButton::LabelFor(int stageNumber, const std::string& stageName, bool completed) {
  // Stage 3 reads "Stage 3 - " plus its name once completed, and plus UNKNOWN_NAME before that.
  return "Stage " + std::to_string(stageNumber) + " - " + (completed ? stageName : std::string(UNKNOWN_NAME));
}

void LoadStageButton::Start() {
  BaseButton::Start();
  if (!State) State = PersistentState::Shared();
  if (Text) Text->text = LabelFor(StageNumber, StageName, State->CompletedLevels.contains(StageName));
}

void LoadStageButton::ButtonClicked() {
  Engine::Log::Info("Click");
  if (!State) State = PersistentState::Shared();
  // Cleared explicitly, since a launch into the editor sets it to true.
  State->EditMode = false;
  State->Stage = StageName;
  State->World = WorldNumber;
  LoadSceneManager::LoadScene("Puzzle");
}

}  // namespace Game::Scripts
