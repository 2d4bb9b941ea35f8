// A stage button: labelled with the stage's number and, once it has been won, its name; a
// click chooses the stage, in play mode, and opens the puzzle.
#pragma once

#include <memory>
#include <string>

#include "shell/BaseButton.h"

namespace Engine {
class Text;
}

namespace Game::Scripts {

class PersistentState;

class LoadStageButton : public BaseButton {
 public:
  static constexpr const char* UNKNOWN_NAME = "???";

  int WorldNumber = 1;
  int StageNumber = 1;
  std::string StageName;
  std::shared_ptr<PersistentState> State;
  Engine::Text* Text = nullptr;

  void ButtonClicked() override;
  // "Stage {n} - {name}", or "???" for a name not yet won.
  static std::string LabelFor(int stageNumber, const std::string& stageName, bool completed);

 protected:
  void Start() override;
};

}  // namespace Game::Scripts
