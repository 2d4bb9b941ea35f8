// World 1: small, gentle objects, from a 3 x 3 x 3 table to a key ten cells long.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

// Each entry gives a grid size and the steps that fill it. Coordinates must fit that size, since
// anything beyond it is lost without an error.
void AddWorld1(std::vector<StageRecipe>& out) {
  out.push_back({1, "Table", {3, 3, 3}, [](Sculpture& s) {
    s.Add(Box({0, 2, 0}, {2, 2, 2}), Brown);
    // One leg at x 0, z 0 becomes four: the first mirror adds x 2, the second repeats both at z 2.
    s.Add(Box({0, 0, 0}, {0, 1, 0}).WithMirror(Along::X, 1).WithMirror(Along::Z, 1), DarkBrown);
  }});

  out.push_back({1, "Heart", {5, 5, 2}, [](Sculpture& s) {
    s.Add(Picture({".X.X.",
                   "XXXXX",
                   "XXXXX",
                   ".XXX.",
                   "..X.."}, 0, 0, 0, 1), Red);
    s.Paint(Box({1, 3, 0}, {1, 3, 0}), Pink);
  }});

  out.push_back({1, "Key", {10, 5, 2}, [](Sculpture& s) {
    s.Add(Picture({".XXX......",
                   "X...X.....",
                   "X...XXXXXX",
                   "X...X..X.X",
                   ".XXX...X.X"}, 0, 0, 0, 1), Gold);
  }});

  out.push_back({1, "Cup", {7, 5, 5}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {2, 0, 2}, 2.3f, 0, 4), Blue);
    // Starts at y 1 to keep the bottom. A radius of 1.5 removes a 3 x 3 core, leaving a wall one
    // cell thick.
    s.Cut(Cylinder(Along::Y, {2, 0, 2}, 1.5f, 1, 4));
    // Added after the cut, against the wall at x 4; the empty cell at (5, 2, 2) makes the handle's
    // hole.
    s.Add(Picture({"XX", ".X", "XX"}, 5, 1, 2, 2), Blue);
    s.Paint(Box({0, 4, 0}, {4, 4, 4}), White);
  }});

  out.push_back({1, "Tree", {5, 8, 5}, [](Sculpture& s) {
    s.Add(Box({2, 0, 2}, {2, 1, 2}), Brown);
    // The radius shrinks with each layer, from 2.3 just above the trunk to 0.5 at y 7, where a
    // single cell remains.
    s.Add(Cone(Along::Y, {2, 0, 2}, 2.3f, 0.5f, 2, 7), Green);
    s.Paint(Box({0, 2, 0}, {4, 2, 4}) | Box({0, 4, 0}, {4, 4, 4}), DarkGreen);
  }});

  out.push_back({1, "House", {7, 7, 6}, [](Sculpture& s) {
    s.Add(Box({1, 0, 1}, {5, 3, 4}), Cream);
    // Each roof layer loses a row at the front and at the back, while x 0 and x 6 overhang the
    // walls.
    s.Add(Box({0, 4, 0}, {6, 4, 5}) | Box({0, 5, 1}, {6, 5, 4}) | Box({0, 6, 2}, {6, 6, 3}), Red);
    s.Add(Box({5, 6, 4}, {5, 6, 4}), DarkRed);
    // Removes only the front wall layer; the house is solid, so the brown paint lands on the cells
    // behind and the door looks recessed.
    s.Cut(Box({3, 0, 1}, {3, 1, 1}));
    s.Paint(Box({3, 0, 2}, {3, 1, 2}), Brown);
    s.Paint(Box({2, 2, 1}, {2, 2, 1}) | Box({4, 2, 1}, {4, 2, 1}), SkyBlue);
  }});

  out.push_back({1, "Mushroom", {5, 5, 5}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {2, 0, 2}, 1.0f, 0, 1), Cream);
    // The cut at y 2 gives the cap a flat underside that rests on the stem, which ends at y 1.
    s.Add(Sphere({2, 2, 2}, 2.3f) & Above(Along::Y, 2), Red);
    s.Paint(Box({2, 4, 2}, {2, 4, 2}) | Box({0, 2, 1}, {0, 2, 1}) | Box({3, 3, 0}, {3, 3, 0}) |
                Box({4, 2, 3}, {4, 2, 3}) | Box({1, 3, 4}, {1, 3, 4}),
            White);
  }});

  out.push_back({1, "Duck", {8, 6, 5}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.2f, 1.5f, 2}, {3.3f, 1.6f, 2.3f}), Yellow);
    // Taking out (1, 3, 2) leaves an L of three cells, so the tail turns up at its tip.
    s.Add(Box({0, 2, 2}, {1, 3, 2}) - Box({1, 3, 2}, {1, 3, 2}), Yellow);
    s.Add(Sphere({5.5f, 4, 2}, 1.45f), Yellow);
    s.Add(Box({7, 4, 2}, {7, 4, 2}) | Box({7, 3, 2}, {7, 3, 2}), Orange);
    s.Paint(Box({6, 5, 1}, {6, 5, 1}) | Box({6, 5, 3}, {6, 5, 3}), Black);
    s.Paint(Box({2, 2, 0}, {3, 2, 4}), Gold);
  }});
}

}  // namespace Content
