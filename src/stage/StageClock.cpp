/*
 * Shows the stage's running time on a label. Update rewrites the text only when the whole second
 * has changed, and Start calls it once up front or hides the object in edit mode.
 */
#include "stage/StageClock.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

std::string StageClock::Format(double seconds) {
  const long long s = seconds > 0.0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char text[32];
  // 3725 seconds gives 1:02:05, and 59.9 gives 0:59.
  if (s >= 3600) std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

void StageClock::Start() {
  if (Stage && Stage->editMode()) gameObject().SetActive(false);
  else Update();
}

void StageClock::Update() {
  if (!Stage || !Label) return;
  const double seconds = Stage->StageTime().TotalSeconds();
  const long long whole = seconds > 0.0 ? static_cast<long long>(std::floor(seconds)) : 0;
  // shown_ starts at -1, so the first pass writes the label.
  if (whole == shown_) return;
  shown_ = whole;
  Label->text = Format(seconds);
}

}  // namespace Game::Scripts
