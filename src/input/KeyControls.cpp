// The desktop keys of the puzzle: tools, turning, slices, zoom, refit, undo and help.
#include <algorithm>

#include "input/CameraController.h"
#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {
constexpr float MAX_TILT = 90.0f;

bool Shown(const Engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }
}  // namespace

void GameInput::UpdateKeys() {
  // Keys typed into a text field (the editor's stage name) are words, not commands.
  if (Engine::InputField::Focused()) return;
  const Engine::Input& input = world().input();
  for (const Engine::KeyPress& k : input.keys()) {
    if (k.ctrl) {
      if (k.key == Engine::Key::Z) UndoClicked();
      continue;
    }
    switch (k.key) {
      case Engine::Key::Space:
      case Engine::Key::Tab:
        // The same as clicking the tool button on screen, so it is offered exactly when it is.
        if (breakMode && Shown(BreakButton)) BreakClicked();
        else if (!breakMode && Shown(PaintButton)) PaintClicked();
        break;
      case Engine::Key::Left:
      case Engine::Key::Right:
        // As a drag that way would turn it.
        Rotation.y += k.key == Engine::Key::Left ? KEY_TURN_DEGREES : -KEY_TURN_DEGREES;
        UpdateRotation();
        break;
      case Engine::Key::Up:
      case Engine::Key::Down:
        Rotation.x = std::clamp(Rotation.x + (k.key == Engine::Key::Up ? KEY_TURN_DEGREES : -KEY_TURN_DEGREES),
                                -MAX_TILT, MAX_TILT);
        UpdateRotation();
        break;
      // The key further along the keyboard peels one slice more; its partner puts one back.
      case Engine::Key::RightBracket:
      case Engine::Key::PageDown: MoveHandleBySlices(0, 1); break;
      case Engine::Key::LeftBracket:
      case Engine::Key::PageUp: MoveHandleBySlices(0, -1); break;
      case Engine::Key::Period: MoveHandleBySlices(2, 1); break;
      case Engine::Key::Comma: MoveHandleBySlices(2, -1); break;
      case Engine::Key::Plus:
      case Engine::Key::Minus: {
        glm::vec2 middle(world().screen().width * 0.5f, world().screen().height * 0.5f);
        if (Framing && Camera) middle = glm::vec2(Camera->WorldToScreenPoint(Framing->ViewArea().center));
        ZoomAbout(k.key == Engine::Key::Plus ? Scale * ZOOM_PER_NOTCH : Scale / ZOOM_PER_NOTCH, middle);
        break;
      }
      case Engine::Key::Home: Refit(); break;
      case Engine::Key::F1:
      case Engine::Key::Question: ToggleHelp(); break;
      default: break;
    }
  }
}

}  // namespace Game::Scripts
