// Holds the drag, pinch and tap recognisers of a scene, so that the puzzle input and the
// second tutorial listen to the same gestures.
#pragma once

#include "platform/core/Component.h"

namespace Engine {
class DragGesture;
class PinchGesture;
class TapGesture;
}  // namespace Engine

namespace Game::Scripts {

class GestureManager : public Engine::Component {
 public:
  // Set in the scene (components of the same object or of its children).
  Engine::DragGesture* DragGesture = nullptr;
  Engine::PinchGesture* ScaleGesture = nullptr;
  Engine::TapGesture* TapGesture = nullptr;
  // Desktop extras: a tap of the right button, and a drag of the right or middle button.
  Engine::TapGesture* SecondaryTapGesture = nullptr;
  Engine::DragGesture* PanGesture = nullptr;
};

}  // namespace Game::Scripts
