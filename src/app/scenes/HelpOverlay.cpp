// The list of controls: the keys in one column, what they do in the other.
#include "app/scenes/HelpOverlay.h"

#include <algorithm>
#include <iterator>

#include "app/scenes/Theme.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace Game::App {

using Engine::GameObject;

GameObject& BuildHelpOverlay(Engine::World& w, GameObject& canvas, float stripHeight) {
  GameObject& overlay = Theme::MakeScreenCover(w, canvas, "HelpOverlay", Theme::DIM);
  overlay.AddComponent<Engine::Button>();
  struct Row {
    const char* keys;
    const char* does;
  };
  const Row rows[] = {
      {"Left click / tap", "use the tool on a block"},
      {"Right click", "paint or unpaint a block"},
      {"Drag", "turn the grid"},
      {"Right or middle drag, two fingers", "move the view"},
      {"Wheel, pinch, + -", "zoom"},
      {"Home, double tap on empty space", "fit the grid to the screen"},
      {"Space or Tab", "switch hammer and brush"},
      {"Arrow keys", "turn the grid a step"},
      {"] or Page Down, [ or Page Up", "peel a side slice, put it back"},
      {". and ,", "peel a front slice, put it back"},
      {"Ctrl+Z", "undo (a lost life stays lost)"},
      {"F1 or ?, Escape", "show or hide this list"},
  };
  // Two columns where the screen is wide, the keys above what they do where it is narrow.
  const Engine::Screen& screen = w.screen();
  const float pixelsPerUnit = (screen.width + screen.height) / (Theme::REFERENCE_RESOLUTION.x + Theme::REFERENCE_RESOLUTION.y);
  const bool wide = pixelsPerUnit > 0.0f && screen.width / pixelsPerUnit >= 1100.0f;
  // The wide panel keeps between the top and bottom strips: one a little too tall ran across
  // the lives row and hid the lower half of every heart but the rightmost, past its edge.
  const float room = wide ? screen.height / pixelsPerUnit - 2.0f * stripHeight : 0.0f;
  const float row = wide ? std::clamp((room - 40.0f) / static_cast<float>(std::size(rows)), 30.0f, 42.0f) : 60.0f;
  const float rowsHeight = row * static_cast<float>(std::size(rows));
  GameObject& panel =
      Theme::MakePanel(w, overlay, "HelpPanel", Theme::Centre({0.0f, 0.0f}, {wide ? 1040.0f : 600.0f, rowsHeight + 40.0f}));
  float y = rowsHeight * 0.5f - row * 0.5f;
  const glm::vec2 cell{wide ? 500.0f : 580.0f, 30.0f};
  for (const Row& r : rows) {
    if (wide) {
      Theme::MakeLabel(w, panel, "HelpKeys", r.keys, Theme::FONT_SMALL, Theme::At({0.5f, 0.5f}, {-260.0f, y}, cell),
                       Theme::PRIMARY, Engine::TextAnchor::MiddleRight);
      Theme::MakeLabel(w, panel, "HelpDoes", r.does, Theme::FONT_SMALL, Theme::At({0.5f, 0.5f}, {264.0f, y}, cell),
                       Theme::TEXT, Engine::TextAnchor::MiddleLeft);
    } else {
      Theme::MakeLabel(w, panel, "HelpKeys", r.keys, Theme::FONT_SMALL, Theme::Centre({0.0f, y + 13.0f}, cell),
                       Theme::PRIMARY);
      Theme::MakeLabel(w, panel, "HelpDoes", r.does, Theme::FONT_SMALL, Theme::Centre({0.0f, y - 13.0f}, cell),
                       Theme::TEXT);
    }
    y -= row;
  }
  return overlay;
}

}  // namespace Game::App
