// A text label drawn in its rectangle.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace Engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text final : public Graphic {
 public:
  // Labels let touches through unless asked otherwise: a player tapping a block under the
  // timer or a hint label expects the block to take it.
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 32;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Long lines break at spaces to fit the width. Either way, text that would still spill over
  // its rectangle is drawn smaller until it fits.
  bool wrap = false;
  // While `text` is the beginning of this, lines break where they would for the whole of it,
  // and it is sized as the whole would be: a line typed a character at a time keeps every
  // word where it will stand.
  std::string wrapAs;
};

}  // namespace Engine
