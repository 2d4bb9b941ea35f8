// A fader on a piece of UI (or any object): the alpha of the object and its children, and
// whether they take pointer input. Faders multiply down the tree; an object under a fader
// whose alpha is 0 counts as invisible.
#pragma once

#include <algorithm>

#include "platform/core/Component.h"

namespace Engine {

class GameObject;

class Fader final : public Component {
 public:
  float alpha = 1.0f;           // 0..1
  bool interactable = true;     // controls below react to input
  bool blocksRaycasts = true;   // controls below can be hit by the pointer at all
  bool ignoreParentGroups = false;  // this fader starts a new product: parents above do not count

  void SetAlpha(float a) { alpha = std::clamp(a, 0.0f, 1.0f); }

  // The product of the alphas of every active, enabled fader on the object and above it.
  static float EffectiveAlpha(const GameObject& object);
  // False when any active, enabled fader on the object or above it has alpha 0.
  static bool IsVisible(const GameObject& object);
  // False when a fader on the object or above it blocks no raycasts.
  static bool BlocksRaycasts(const GameObject& object);
  // False when a fader on the object or above it is not interactable.
  static bool IsInteractable(const GameObject& object);
};

}  // namespace Engine
