// The root of a screen-space UI: it covers the window, and its scale turns canvas units into
// window pixels. Canvases with a higher sortingOrder are drawn, and hit, on top; of two with
// the same order, the one enabled later. A canvas inside another is part of the outer one.
// Canvases with a sortingOrder below zero are drawn behind the 3D scene (a backdrop).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

class Canvas final : public Component {
 public:
  int sortingOrder = 0;

  // Window pixels per canvas unit: the CanvasScaler's factor on this object, else 1.
  float scaleFactor() const;
  // The canvas's own size in canvas units: the window divided by scaleFactor.
  glm::vec2 size() const;
  // Makes a root canvas's own rectangle read back as the window, in canvas units, for layout
  // code that measures against it. Done when it wakes and by the UI system every frame.
  void SyncRect();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
