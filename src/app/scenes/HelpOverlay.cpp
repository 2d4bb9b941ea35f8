// The list of controls: the keys in one column, what they do in the other; beside it (below
// it on a narrow screen) the marks a hint can wear, each drawn as a block face shows it.
#include "app/scenes/HelpOverlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/Theme.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Game::App {

using Engine::GameObject;

namespace {

struct Row {
  const char* keys;
  const char* does;
};

const std::vector<Row>& PuzzleRows() {
  static const std::vector<Row> rows = {
      {"Left click / tap", "use the tool on a block"},
      {"Drag along a row of blocks", "use the tool all along it"},
      {"Right click", "paint or unpaint a block"},
      {"Drag from empty space", "turn the grid"},
      {"Right drag, two fingers", "move the view"},
      {"Wheel, pinch, + -", "zoom"},
      {"Home, double tap on space", "fit what is shown"},
      {"Space or Tab", "switch hammer and brush"},
      {"Arrow keys", "turn the grid a step"},
      {"] or Page Down, [ or Page Up", "peel a side slice, put it back"},
      {". and ,", "peel a front slice, put it back"},
      {"Ctrl+Z", "undo (a lost life stays lost)"},
      {"F1 or ?, Escape", "show or hide this list"},
  };
  return rows;
}

const std::vector<Row>& EditorRows() {
  static const std::vector<Row> rows = {
      {"1  2  3  4", "add or remove a block or a hint"},
      {"Left click / tap", "use the tool on a face"},
      {"Drag, arrow keys", "turn the grid"},
      {"Right drag, two fingers", "move the view"},
      {"Wheel, pinch, + -", "zoom"},
      {"Home, double tap on space", "fit what is shown"},
      {"] [  and  . ,", "peel a side or front slice, put it back"},
      {"Ctrl+S", "save (the first save asks for a name)"},
      {"Pick hints", "the fewest hints that solve the stage"},
      {"Play", "try the stage; Escape comes back"},
      {"F1 or ?, Escape", "show or hide this list"},
  };
  return rows;
}

// What a hint can show, with the number drawn on a block's face as the grid draws it.
struct Mark {
  const char* name;
  const char* number;
  int shape;  // 0 plain, 1 circle, 2 square
  bool greyed;
  const char* means;
};
const Mark MARKS[] = {
    {"HintPlain", "3", 0, false, "3 blocks of the row, in one group"},
    {"HintCircle", "4", 1, false, "4 blocks, in two groups"},
    {"HintSquare", "5", 2, false, "5 blocks, in three groups or more"},
    {"HintZero", "0", 0, false, "none belongs: break them all"},
    {"HintDone", "3", 0, true, "grey: the row is done"},
};

void Put(GameObject& o, const Theme::Place& place) { PlaceRect(o, place.anchor, place.position, place.size); }

const Engine::Color FACE{0.86f, 0.88f, 0.92f, 1.0f};
const Engine::Color INK{0.08f, 0.09f, 0.12f, 1.0f};
const Engine::Color GREYED{0.5f, 0.5f, 0.5f, 1.0f};

void DrawMark(Engine::World& w, GameObject& parent, const Mark& m, const Theme::Place& place) {
  GameObject& face = w.CreateObject(m.name, &parent);
  Put(face, place);
  auto& tile = face.AddComponent<Engine::Image>();
  tile.color = FACE;
  tile.cornerRadius = 3.0f;
  tile.raycastTarget = false;
  const Engine::Color ink = m.greyed ? GREYED : INK;
  const float side = place.size.y;
  if (m.shape != 0) {
    GameObject& ring = w.CreateObject("Marker", &face);
    Put(ring, Theme::Centre({0.0f, 0.0f}, glm::vec2(side * 0.82f)));
    auto& r = ring.AddComponent<Engine::Image>();
    r.color = FACE;
    r.outline = 2.5f;
    r.outlineColor = ink;
    r.cornerRadius = m.shape == 1 ? side * 0.41f : 2.0f;
    r.raycastTarget = false;
  }
  Theme::MakeLabel(w, face, "Number", m.number, static_cast<int>(side * 0.56f), Theme::Fill(), ink);
}

}  // namespace

GameObject& BuildHelpOverlay(Engine::World& w, GameObject& canvas, float stripHeight, bool editor) {
  GameObject& overlay = Theme::MakeScreenCover(w, canvas, "HelpOverlay", Theme::DIM);
  overlay.AddComponent<Engine::Button>();
  const std::vector<Row>& rows = editor ? EditorRows() : PuzzleRows();
  const bool legend = !editor;
  const float count = static_cast<float>(rows.size());
  // Two columns where the screen is wide, the keys above what they do where it is narrow.
  const Engine::Screen& screen = w.screen();
  const float pixelsPerUnit = (screen.width + screen.height) / (Theme::REFERENCE_RESOLUTION.x + Theme::REFERENCE_RESOLUTION.y);
  const bool wide = pixelsPerUnit > 0.0f && screen.width / pixelsPerUnit >= 1100.0f;
  // The wide panel keeps between the top and bottom strips: one a little too tall ran across
  // the lives row and hid the lower half of every heart but the rightmost, past its edge.
  const float room = wide ? screen.height / pixelsPerUnit - 2.0f * stripHeight : 0.0f;
  const float row = wide ? std::clamp((room - 40.0f) / count, 26.0f, 42.0f) : 52.0f;
  const float rowsHeight = row * count;
  constexpr float MARK_ROW = 58.0f, MARK_SIDE = 46.0f;
  const float legendWidth = legend && wide ? 300.0f : 0.0f;
  const float legendHeight = legend && !wide ? MARK_ROW * static_cast<float>(std::size(MARKS)) + 20.0f : 0.0f;
  const glm::vec2 panelSize{wide ? 1160.0f : 600.0f, std::max(rowsHeight, legend && wide ? 5.0f * MARK_ROW : 0.0f) + 40.0f + legendHeight};
  GameObject& panel = Theme::MakePanel(w, overlay, "HelpPanel", Theme::Centre({0.0f, 0.0f}, panelSize));
  // The controls, left of the legend on a wide screen, above it on a narrow one.
  const float listMiddle = -legendWidth * 0.5f;
  float y = panelSize.y * 0.5f - 20.0f - row * 0.5f;
  const glm::vec2 cell{wide ? (panelSize.x - legendWidth) * 0.5f - 30.0f : 580.0f, 30.0f};
  for (const Row& r : rows) {
    if (wide) {
      Theme::MakeLabel(w, panel, "HelpKeys", r.keys, Theme::FONT_SMALL,
                       Theme::At({0.5f, 0.5f}, {listMiddle - cell.x * 0.5f - 10.0f, y}, cell), Theme::PRIMARY,
                       Engine::TextAnchor::MiddleRight);
      Theme::MakeLabel(w, panel, "HelpDoes", r.does, Theme::FONT_SMALL,
                       Theme::At({0.5f, 0.5f}, {listMiddle + cell.x * 0.5f + 14.0f, y}, cell), Theme::TEXT,
                       Engine::TextAnchor::MiddleLeft);
    } else {
      Theme::MakeLabel(w, panel, "HelpKeys", r.keys, Theme::FONT_SMALL, Theme::Centre({0.0f, y + 12.0f}, cell),
                       Theme::PRIMARY);
      Theme::MakeLabel(w, panel, "HelpDoes", r.does, Theme::FONT_SMALL, Theme::Centre({0.0f, y - 12.0f}, cell),
                       Theme::TEXT);
    }
    y -= row;
  }
  if (!legend) return overlay;

  // The legend: a face with each mark, and what it says of the row.
  GameObject& marks = w.CreateObject("HintLegend", &panel);
  const glm::vec2 legendAt = wide ? glm::vec2(panelSize.x * 0.5f - legendWidth * 0.5f - 10.0f, 0.0f)
                                  : glm::vec2(0.0f, -panelSize.y * 0.5f + 20.0f + legendHeight * 0.5f);
  const glm::vec2 legendSize = wide ? glm::vec2(legendWidth, 5.0f * MARK_ROW) : glm::vec2(560.0f, legendHeight);
  Put(marks, Theme::Centre(legendAt, legendSize));
  float my = legendSize.y * 0.5f - MARK_ROW * 0.5f - (wide ? 0.0f : 10.0f);
  for (const Mark& m : MARKS) {
    DrawMark(w, marks, m, Theme::At({0.0f, 0.5f}, {0.0f, my}, glm::vec2(MARK_SIDE)));
    Theme::MakeLabel(w, marks, std::string(m.name) + "Means", m.means, Theme::FONT_SMALL,
                     Theme::At({0.0f, 0.5f}, {MARK_SIDE + 14.0f, my}, {legendSize.x - MARK_SIDE - 14.0f, MARK_ROW - 4.0f}),
                     Theme::TEXT, Engine::TextAnchor::MiddleLeft);
    my -= MARK_ROW;
  }
  return overlay;
}

}  // namespace Game::App
