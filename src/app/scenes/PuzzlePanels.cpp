#include "app/scenes/PuzzlePanels.h"

#include "app/scenes/Popup.h"
#include "platform/World.h"
#include "shell/LoadSceneManager.h"
#include "model/PersistentState.h"
#include "model/UserStages.h"
#include "stage/EditorPanel.h"
#include "stage/StageManager.h"

namespace Game::App {

bool PuzzlePanels::InProgress() const {
  return Stage && Stage->stageSet && !Stage->editMode() && !Stage->won() && Stage->CurrentLives > 0;
}

void PuzzlePanels::Leave() {
  if (Stage && Stage->editMode() && Editor) {
    Editor->Leave();
    return;
  }
  // A stage tried from the editor goes back to the editor, with the work as it was.
  const bool fromEditor = Stage && Stage->State && Stage->State->PlaysEditorStage();
  const bool own = Stage && Stage->State && Stage->State->World == Scripts::USER_WORLD;
  const char* target = fromEditor ? EDITOR_SCENE : own ? MY_STAGES_SCENE : STAGES_SCENE;
  if (!InProgress()) {
    Scripts::LoadSceneManager::LoadScene(target);
    return;
  }
  if (PopupOpen(world())) return;
  ShowPopup(world(), "Leave this stage?", [target] { Scripts::LoadSceneManager::LoadScene(target); });
}

}  // namespace Game::App
