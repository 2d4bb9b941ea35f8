// The puzzle's ways out: Menu and the back key (asking first while a stage is in progress),
// the won panel ("Next stage", "Stages") and the lost panel ("Retry", "Stages").
#pragma once

#include "platform/Component.h"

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

  Scripts::StageManager* Stage = nullptr;
  Scripts::EditorPanel* Editor = nullptr;  // in edit mode the editor leaves by its own rules

  // Menu and the back key: straight to the stage choice once the stage is over, else after
  // the player has said yes in the popup.
  void Leave();
  // A stage is in progress: set up for play, neither won nor lost.
  bool InProgress() const;
};

}  // namespace Game::App
