#include "app/scenes/PuzzlePanels.h"

#include "app/scenes/Popup.h"
#include "platform/World.h"
#include "shell/LoadSceneManager.h"
#include "stage/StageManager.h"

namespace Game::App {

bool PuzzlePanels::InProgress() const {
  return Stage && Stage->stageSet && !Stage->editMode() && !Stage->won() && Stage->CurrentLives > 0;
}

void PuzzlePanels::Leave() {
  const char* target = Stage && Stage->editMode() ? "TitleScreen" : STAGES_SCENE;
  if (!InProgress()) {
    Scripts::LoadSceneManager::LoadScene(target);
    return;
  }
  if (PopupOpen(world())) return;
  ShowPopup(world(), "Leave this stage?", [target] { Scripts::LoadSceneManager::LoadScene(target); });
}

}  // namespace Game::App
