// World 1: small, gentle objects, from a 3 x 3 x 3 table to a house with a red roof.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

namespace {
// Supplies a set of stage recipes, pairing a name and a grid size with a function that models the
// object. That function adds shapes in a colour, cuts cells away and repaints cells that stand, so
// the order of its steps matters. Shapes are joined, intersected or subtracted before the
// sculpture gets them. Cells lie on whole-number coordinates from 0, a box includes both its
// corners, y points up and most fronts face z 0.
constexpr VoxColor Waffle{214, 160, 90, 255};
constexpr VoxColor Strawberry{240, 120, 160, 255};
constexpr VoxColor Flame{255, 170, 40, 255};
constexpr VoxColor Steel{170, 176, 186, 255};
constexpr VoxColor PumpkinRib{214, 104, 20, 255};
}  // namespace

// Appends behind whatever out already holds, in the order written. The builders capture nothing,
// so they depend on no local of this call.
void AddWorld1(std::vector<StageRecipe>& out) {
  out.push_back({1, "Table", {3, 3, 3}, [](Sculpture& s) {
    s.Add(Box({0, 2, 0}, {2, 2, 2}), Brown);
    // A mirror keeps the original and adds its reflection about the given plane: about 1, x 0 goes
    // to 2. Two mirrors turn one leg into four.
    s.Add(Box({0, 0, 0}, {0, 1, 0}).WithMirror(Along::X, 1).WithMirror(Along::Z, 1), DarkBrown);
  }});

  out.push_back({1, "Heart", {5, 5, 2}, [](Sculpture& s) {
    // Rows are read from the top down, so the first lies at y 4 and the last at y 0. The numbers
    // after them are the left column, the bottom row, and the first and last z.
    s.Add(Picture({".X.X.",
                   "XXXXX",
                   "XXXXX",
                   ".XXX.",
                   "..X.."}, 0, 0, 0, 1), Red);
    s.Paint(Box({1, 3, 0}, {1, 3, 0}), Pink);
  }});

  out.push_back({1, "Chair", {4, 6, 4}, [](Sculpture& s) {
    s.Add(Box({0, 0, 0}, {0, 1, 0}).WithMirror(Along::X, 1.5f).WithMirror(Along::Z, 1.5f), DarkBrown);
    s.Add(Box({0, 2, 0}, {3, 2, 3}), Brown);
    s.Add(Box({0, 3, 3}, {0, 5, 3}) | Box({3, 3, 3}, {3, 5, 3}) | Box({0, 5, 3}, {3, 5, 3}), DarkBrown);
    s.Add(Box({1, 3, 3}, {2, 4, 3}) - Box({1, 3, 3}, {2, 3, 3}), Brown);
  }});

  // A die has its pips where a player expects them: one opposite six, two opposite five, three
  // opposite four.
  out.push_back({1, "Dice", {5, 5, 5}, [](Sculpture& s) {
    s.Add(Box({0, 0, 0}, {4, 4, 4}), White);
    // Trims the eight corner cells. The pips below keep to 1 to 3 across their face, so none lands
    // on a cut cell.
    for (float x : {0.0f, 4.0f}) {
      for (float y : {0.0f, 4.0f}) {
        for (float z : {0.0f, 4.0f}) s.Cut(Box({x, y, z}, {x, y, z}));
      }
    }
    auto pip = [](float x, float y, float z) { return Box({x, y, z}, {x, y, z}); };
    s.Paint(pip(2, 2, 0), Red);
    s.Paint(pip(1, 1, 4) | pip(1, 2, 4) | pip(1, 3, 4) | pip(3, 1, 4) | pip(3, 2, 4) | pip(3, 3, 4), Black);
    s.Paint(pip(4, 3, 1) | pip(4, 1, 3), Black);
    s.Paint(pip(0, 1, 1) | pip(0, 3, 1) | pip(0, 2, 2) | pip(0, 1, 3) | pip(0, 3, 3), Black);
    s.Paint(pip(1, 4, 1) | pip(2, 4, 2) | pip(3, 4, 3), Black);
    s.Paint(pip(1, 0, 1) | pip(3, 0, 1) | pip(1, 0, 3) | pip(3, 0, 3), Black);
  }});

  out.push_back({1, "Candle", {5, 7, 5}, [](Sculpture& s) {
    // Radii decide which cell centres count: 2.3 takes in an offset of (2, 1), at 2.24, but not
    // (2, 2), at 2.83, giving a disc without corners. The 1.45 of the wax takes in (1, 1), at
    // 1.41, and so makes a 3 x 3 column.
    s.Add(Cylinder(Along::Y, {2, 0, 2}, 2.3f, 0, 0), Gold);
    s.Add(Cylinder(Along::Y, {2, 0, 2}, 1.45f, 1, 4), Red);
    s.Add(Box({2, 5, 2}, {2, 5, 2}), Black);
    s.Add(Box({2, 6, 2}, {2, 6, 2}), Flame);
  }});

  out.push_back({1, "Mushroom", {5, 5, 5}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {2, 0, 2}, 1.0f, 0, 1), Cream);
    s.Add(Sphere({2, 2, 2}, 2.3f) & Above(Along::Y, 2), Red);
    s.Paint(Box({2, 4, 2}, {2, 4, 2}) | Box({0, 2, 1}, {0, 2, 1}) | Box({3, 3, 0}, {3, 3, 0}) |
                Box({4, 2, 3}, {4, 2, 3}) | Box({1, 3, 4}, {1, 3, 4}),
            White);
  }});

  out.push_back({1, "Star", {7, 7, 2}, [](Sculpture& s) {
    s.Add(Picture({"...X...",
                   "..XXX..",
                   "XXXXXXX",
                   ".XXXXX.",
                   "..XXX..",
                   ".XX.XX.",
                   "XX...XX"}, 0, 0, 0, 1), Yellow);
    s.Paint(Box({3, 3, 0}, {3, 4, 0}), Gold);
  }});

  out.push_back({1, "Cherry", {6, 6, 3}, [](Sculpture& s) {
    s.Add(Sphere({1.3f, 1.3f, 1}, 1.4f) | Sphere({4.2f, 1.1f, 1}, 1.3f), Red);
    s.Paint(Box({0, 2, 0}, {0, 2, 0}) | Box({3, 2, 0}, {3, 2, 0}), Pink);
    s.Add(Box({1, 3, 1}, {1, 3, 1}) | Box({2, 4, 1}, {2, 4, 1}) | Box({3, 5, 1}, {3, 5, 1}) |
              Box({4, 3, 1}, {4, 4, 1}),
          DarkGreen);
    s.Add(Box({4, 5, 1}, {5, 5, 1}), Green);
  }});

  out.push_back({1, "Seven", {5, 7, 2}, [](Sculpture& s) {
    s.Add(Picture({"XXXXX",
                   "XXXXX",
                   "...XX",
                   "..XX.",
                   "..XX.",
                   ".XX..",
                   ".XX.."}, 0, 0, 0, 1), Blue);
  }});

  out.push_back({1, "Cup", {7, 5, 5}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {2, 0, 2}, 2.3f, 0, 4), Blue);
    // The cut starts at y 1 so that layer 0 stays as the bottom, and its radius leaves a wall
    // around a 3 x 3 hollow.
    s.Cut(Cylinder(Along::Y, {2, 0, 2}, 1.5f, 1, 4));
    s.Add(Picture({"XX", ".X", "XX"}, 5, 1, 2, 2), Blue);
    s.Paint(Box({0, 4, 0}, {4, 4, 4}), White);
  }});

  out.push_back({1, "Hammer", {6, 7, 2}, [](Sculpture& s) {
    s.Add(Picture({"XXXXX.",
                   "XXXXXX",
                   "X.....",}, 0, 4, 0, 1), Steel);
    s.Add(Box({2, 0, 0}, {2, 4, 1}), Brown);
    s.Paint(Box({2, 0, 0}, {2, 1, 1}), DarkBrown);
  }});

  out.push_back({1, "Carrot", {5, 8, 5}, [](Sculpture& s) {
    s.Add(Cone(Along::Y, {2, 0, 2}, 0.4f, 2.0f, 0, 5), Orange);
    s.Add(Box({2, 6, 2}, {2, 7, 2}) | Box({1, 6, 2}, {1, 6, 2}) | Box({3, 7, 2}, {3, 7, 2}) |
              Box({2, 6, 1}, {2, 6, 1}) | Box({2, 7, 3}, {2, 7, 3}),
          Green);
    s.Paint(Box({0, 2, 0}, {4, 2, 4}) & Shape([](vec3 p) { return static_cast<int>(p.x + p.z) % 2 == 0; }),
            DarkRed);
  }});

  out.push_back({1, "Tree", {5, 8, 5}, [](Sculpture& s) {
    s.Add(Box({2, 0, 2}, {2, 1, 2}), Brown);
    s.Add(Cone(Along::Y, {2, 0, 2}, 2.3f, 0.5f, 2, 7), Green);
    s.Paint(Box({0, 2, 0}, {4, 2, 4}) | Box({0, 4, 0}, {4, 4, 4}), DarkGreen);
  }});

  out.push_back({1, "IceCream", {5, 8, 5}, [](Sculpture& s) {
    s.Add(Cone(Along::Y, {2, 0, 2}, 0.3f, 2.0f, 0, 4), Waffle);
    // The cone ends at y 4, and the limit of 4.5 makes y 5 the lowest layer of the ball, so the
    // two meet without overlapping.
    s.Add(Sphere({2, 5.2f, 2}, 2.1f) & Above(Along::Y, 4.5f), Strawberry);
    // Streaks run diagonally: (1, 1) gives 4 and is painted, while (2, 1) gives 7, remainder 3,
    // and keeps its colour.
    s.Paint(Box({0, 5, 0}, {4, 5, 4}) & Shape([](vec3 p) { return static_cast<int>(p.x * 3 + p.z) % 4 == 0; }),
            White);
    s.Add(Box({2, 7, 2}, {2, 7, 2}), Red);
  }});

  out.push_back({1, "Penguin", {5, 7, 5}, [](Sculpture& s) {
    s.Add(Ellipsoid({2, 3, 2.2f}, {2.1f, 3.1f, 1.9f}) & Above(Along::Y, 1), Black);
    s.Paint(Ellipsoid({2, 2.6f, 0.4f}, {1.3f, 2.0f, 1.2f}), White);
    s.Paint(Box({1, 5, 0}, {1, 5, 1}) | Box({3, 5, 0}, {3, 5, 1}), White);
    s.Add(Box({2, 4, 0}, {2, 4, 0}), Orange);
    s.Add(Box({1, 0, 1}, {1, 0, 2}) | Box({3, 0, 1}, {3, 0, 2}), Orange);
  }});

  out.push_back({1, "Fries", {5, 8, 4}, [](Sculpture& s) {
    s.Add(Box({1, 0, 0}, {3, 0, 3}) | Box({0, 1, 0}, {4, 3, 3}), Red);
    s.Cut(Box({1, 3, 1}, {3, 3, 2}));
    s.Add(Box({1, 3, 1}, {3, 7, 2}) & Shape([](vec3 p) {
            // The height follows x: the z part is a multiple of three and drops out of the
            // remainder. So x 1, 2 and 3 reach y 7, 6 and 5, within the box that ends at 7.
            const int x = static_cast<int>(p.x), z = static_cast<int>(p.z);
            return p.y <= 5 + (x * 2 + z * 3) % 3;
          }), Yellow);
    s.Add(Box({0, 4, 0}, {0, 5, 0}) | Box({2, 4, 0}, {2, 6, 0}) | Box({4, 4, 0}, {4, 5, 0}), Yellow);
    s.Paint(Box({1, 2, 0}, {3, 2, 0}), Yellow);
  }});

  out.push_back({1, "Pumpkin", {7, 6, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({3, 2, 3}, {3.4f, 2.3f, 3.4f}), Orange);
    // This shape has no bounds of its own, which works because painting leaves empty cells empty.
    // Comparing floats with == holds since cells sit on whole numbers.
    s.Paint(Shape([](vec3 p) { return p.x == 1 || p.x == 5 || p.z == 1 || p.z == 5; }), PumpkinRib);
    s.Add(Box({3, 5, 3}, {3, 5, 3}), DarkBrown);
    s.Add(Box({4, 5, 3}, {4, 5, 3}), Green);
  }});

  out.push_back({1, "Chest", {6, 5, 4}, [](Sculpture& s) {
    s.Add(Box({0, 0, 0}, {5, 2, 3}), Brown);
    s.Add(Box({0, 3, 0}, {5, 4, 3}) - Box({0, 4, 0}, {5, 4, 0}) - Box({0, 4, 3}, {5, 4, 3}), DarkBrown);
    s.Paint(Box({1, 0, 0}, {1, 4, 3}) | Box({4, 0, 0}, {4, 4, 3}), Gold);
    s.Paint(Box({2, 2, 0}, {3, 3, 0}), Yellow);
  }});

  // The showpiece that closes the world.
  out.push_back({1, "House", {7, 7, 6}, [](Sculpture& s) {
    s.Add(Box({1, 0, 1}, {5, 3, 4}), Cream);
    s.Add(Box({0, 4, 0}, {6, 4, 5}) | Box({0, 5, 1}, {6, 5, 4}) | Box({0, 6, 2}, {6, 6, 3}), Red);
    s.Add(Box({5, 6, 4}, {5, 6, 4}), DarkRed);
    // The front cells go first, which bares the wall cells at z 2 for the next line to colour as a
    // door set one cell back.
    s.Cut(Box({3, 0, 1}, {3, 1, 1}));
    s.Paint(Box({3, 0, 2}, {3, 1, 2}), Brown);
    s.Paint(Box({2, 2, 1}, {2, 2, 1}) | Box({4, 2, 1}, {4, 2, 1}), SkyBlue);
  }, std::nullopt, 20});

  // A bath duck: the head sits clear above the breast, the tail turns up, the beak is wide.
  out.push_back({1, "Duck", {8, 7, 5}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.2f, 1.6f, 2}, {3.3f, 1.7f, 2.3f}), Yellow);
    s.Add(Box({0, 2, 2}, {0, 3, 2}) | Box({1, 3, 1}, {1, 3, 3}), Yellow);
    s.Add(Sphere({5.4f, 4.6f, 2}, 1.6f) | Box({5, 3, 2}, {5, 3, 2}), Yellow);
    s.Add(Box({7, 4, 1}, {7, 4, 3}), Orange);
    // At this height the head's sides lie at z 1 and 3. The boxes start from the grid's edge, and
    // the empty cells at 0 and 4 take no paint.
    s.Paint(Box({6, 5, 0}, {6, 5, 1}) | Box({6, 5, 3}, {6, 5, 4}), Black);
    s.Paint(Box({2, 2, 0}, {4, 2, 0}) | Box({2, 2, 4}, {4, 2, 4}) | Box({3, 1, 0}, {3, 1, 0}) | Box({3, 1, 4}, {3, 1, 4}),
            Gold);
  }});
}

}  // namespace Content
