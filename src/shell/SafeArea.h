// Fits its own rectangle to the screen's safe area, in its parent's units, so that what is
// placed inside keeps clear of notches and rounded corners. Re-fits when the screen size
// changes (a turn of the device, a resized window).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {
class RectTransform;
}

namespace Game::Scripts {

class SafeArea : public Engine::Component {
 public:
  struct Offsets {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const Offsets&, const Offsets&) = default;
  };

  Engine::RectTransform* rectTransform = nullptr;
  Engine::RectTransform* parentRectTransform = nullptr;
  glm::ivec2 currentScreenSize{0, 0};

  // Takes the rectangle of the object's current parent; call again after a new parent.
  void SetReferences();
  void UpdateDimensions();
  // The depth of the unsafe strip along each screen edge, in whole pixels.
  Offsets GetSafeAreaOffsets() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace Game::Scripts
