// Lays out the mascot's corner and the speech bubble for the window's shape: beside each other
// along the bottom of a wide window, the bubble above the mascot on a tall one.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {
class Canvas;
class RectTransform;
class Text;
}  // namespace Engine

namespace Game::Scripts {

class CameraController;

class BubbleLayout final : public Engine::Component {
 public:
  Engine::Canvas* Canvas = nullptr;
  // The part of the canvas laid out in (the screen's safe area); the whole canvas when unset.
  Engine::RectTransform* Area = nullptr;
  Engine::RectTransform* Bubble = nullptr;
  Engine::RectTransform* MascotSpot = nullptr;
  Engine::Text* Text = nullptr;
  // Told to keep the strip under the bubble's top free and to frame the scene again.
  CameraController* Framing = nullptr;
  float FramingTopMargin = 90.0f;  // the strip along the top kept free (the skip button, a bar)
  // Controls that stand just above the bubble, at their own x (a tool button): their
  // lower edge follows the bubble's top.
  std::vector<Engine::RectTransform*> AboveBubble;
  // The bubble's tail, big step first: it points left at the mascot beside the bubble, and
  // down at it under the bubble.
  std::vector<Engine::RectTransform*> Tail;

  float Margin = 16.0f;        // from the window's edges, canvas units
  float MascotSide = 180.0f;
  float WideHeight = 200.0f;   // the bubble's height beside the mascot
  float TallHeight = 250.0f;   // and above it
  // The text's room inside the bubble: left and right, top, and the bottom strip that holds
  // the step button.
  float TextSide = 26.0f;
  float TextTop = 20.0f;
  float TextBottom = 78.0f;

  // The bubble's height now (canvas units), for a layout that keeps clear of it.
  float bubbleTop() const { return bubbleTop_; }

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
  glm::vec2 lastSize_{-1.0f};
  float lastLowInset_ = -1.0f;
  float bubbleTop_ = 0.0f;
};

}  // namespace Game::Scripts
