// Scales a canvas so that a layout made for a reference resolution fits any window: the match
// weight blends between following the width (0) and the height (1), in log space, so that
// a window twice as wide and half as high at weight 0.5 keeps the scale at 1.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // used by ConstantPixelSize

  // Window pixels per canvas unit for a window of this size (pixels).
  float ComputeScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace Engine
