#include "platform/ui/Fader.h"

#include "platform/core/GameObject.h"

namespace Engine {
namespace {

// Walks the faders that count for object, nearest first, until one ignores its parents.
template <class F>
void ForEachFader(const GameObject& object, F&& f) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Fader* fader = o->GetComponent<Fader>();
    if (!fader || !fader->enabled()) continue;
    if (!f(*fader)) return;
    if (fader->ignoreParentGroups) return;
  }
}

}  // namespace

float Fader::EffectiveAlpha(const GameObject& object) {
  float a = 1.0f;
  ForEachFader(object, [&](const Fader& f) {
    a *= std::clamp(f.alpha, 0.0f, 1.0f);
    return true;
  });
  return a;
}

bool Fader::IsVisible(const GameObject& object) { return EffectiveAlpha(object) > 0.0f; }

bool Fader::BlocksRaycasts(const GameObject& object) {
  bool blocks = true;
  // Unlike alpha, a parent's "blocks nothing" holds even below a fader that ignores parents.
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Fader* fader = o->GetComponent<Fader>();
    if (fader && fader->enabled() && !fader->blocksRaycasts) blocks = false;
  }
  return blocks;
}

bool Fader::IsInteractable(const GameObject& object) {
  bool interactable = true;
  ForEachFader(object, [&](const Fader& f) {
    if (!f.interactable) interactable = false;
    return interactable;
  });
  return interactable;
}

}  // namespace Engine
