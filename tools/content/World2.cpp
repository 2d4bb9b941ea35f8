// World 2: middle-sized objects, about 7 to 13 cells on the longest side, up to a steam train.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

namespace {
// Builds the recipes of the second set, modelling an object from solids, flat pictures and cell
// patterns. Large forms generally come first, then paint for details that lie in the surface, then
// added parts that stand out from it. Where a later step covers an earlier one, the last colour
// painted wins, and several builders rely on that to get rings, rims and pupils. Mirrored parts
// need their plane at the middle of the body, which is a half value where the body is an even
// number of cells wide.
constexpr VoxColor Bun{226, 160, 80, 255};
constexpr VoxColor Sesame{250, 240, 210, 255};
constexpr VoxColor Patty{110, 62, 36, 255};
constexpr VoxColor Wood{200, 120, 50, 255};
constexpr VoxColor PigPink{246, 172, 184, 255};
constexpr VoxColor Snout{224, 120, 144, 255};
constexpr VoxColor Steel{120, 128, 140, 255};
constexpr VoxColor Melon{236, 60, 70, 255};
constexpr VoxColor Rind{40, 140, 60, 255};
}  // namespace

// Adds to the end of out without clearing it, so calling it twice would list these stages twice.
void AddWorld2(std::vector<StageRecipe>& out) {
  out.push_back({2, "Key", {10, 5, 2}, [](Sculpture& s) {
    s.Add(Picture({".XXX......",
                   "X...X.....",
                   "X...XXXXXX",
                   "X...X..X.X",
                   ".XXX...X.X"}, 0, 0, 0, 1), Gold);
  }});

  out.push_back({2, "Car", {11, 6, 6}, [](Sculpture& s) {
    s.Add(Box({0, 1, 1}, {10, 2, 4}), Red);
    s.Add(Box({3, 3, 1}, {7, 4, 4}), Red);
    s.Paint(Box({3, 4, 1}, {7, 4, 4}) - Box({5, 4, 1}, {5, 4, 4}), SkyBlue);
    const Shape wheel = Cylinder(Along::Z, {2, 1, 0}, 1.1f, 0, 0);
    // One wheel at x 2, z 0 becomes four: the plane at x 5 sends 2 to 8, and the one at z 2.5
    // sends 0 to 5. The body fills z 1 to 4, so the wheels sit outside it.
    s.Add(wheel.WithMirror(Along::X, 5).WithMirror(Along::Z, 2.5f), Black);
    s.Paint(Box({10, 2, 1}, {10, 2, 1}) | Box({10, 2, 4}, {10, 2, 4}), Yellow);
  }});

  out.push_back({2, "Fish", {10, 7, 4}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.8f, 3, 1.5f}, {3.8f, 2.6f, 1.8f}), Orange);
    s.Add(Picture({"XX",
                   "XX",
                   "X.",
                   "XX",
                   "XX"}, 8, 1, 1, 2), Orange);
    s.Add((Box({3, 6, 1}, {5, 6, 2}) - Box({5, 6, 1}, {5, 6, 2})) | Box({4, 0, 1}, {4, 0, 2}), Yellow);
    // Running through the full depth gives both sides of the body an eye in one step.
    s.Paint(Box({1, 4, 0}, {1, 4, 3}), Black);
    s.Paint(Box({4, 1, 0}, {4, 5, 3}), White);
  }});

  out.push_back({2, "Boat", {11, 9, 5}, [](Sculpture& s) {
    s.Add(Box({2, 0, 1}, {8, 0, 3}) | Box({1, 1, 0}, {9, 1, 4}) | Box({0, 2, 0}, {10, 2, 4}), Brown);
    // Hollows the top layer and leaves a rim one cell wide, with the layer at y 1 as the deck. It
    // comes before the mast, which passes through the same space.
    s.Cut(Box({1, 2, 1}, {9, 2, 3}));
    s.Add(Box({5, 1, 2}, {5, 8, 2}), DarkBrown);
    s.Add(Picture({"X....",
                   "XX...",
                   "XXX..",
                   "XXXX.",
                   "XXXXX"}, 6, 3, 2, 2), White);
    s.Add(Picture({"XXX",
                   ".XX",
                   "..X"}, 2, 4, 2, 2), White);
    s.Add(Box({4, 8, 2}, {4, 8, 2}), Red);
    s.Paint(Box({0, 2, 0}, {10, 2, 4}), DarkBrown);
  }});

  out.push_back({2, "Snowman", {7, 11, 7}, [](Sculpture& s) {
    s.Add(Sphere({3, 2.4f, 3}, 2.9f) & Above(Along::Y, 0), White);
    s.Add(Sphere({3, 5.8f, 3}, 2.1f), White);
    s.Add(Sphere({3, 8.2f, 3}, 1.5f), White);
    s.Add(Cylinder(Along::Y, {3, 0, 3}, 1.5f, 9, 9) | Box({3, 10, 3}, {3, 10, 3}), Black);
    s.Add(Box({3, 8, 1}, {3, 8, 1}), Orange);
    // The box touches the surface at y 4 and y 6 but not at y 5, where the waist between the balls
    // draws back to z 2. The result is two buttons with a gap.
    s.Paint(Box({3, 4, 0}, {3, 6, 1}), Black);
    s.Paint(Box({0, 7, 0}, {6, 7, 6}), Red);
  }});

  out.push_back({2, "Apple", {7, 8, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({3, 3, 3}, {3.3f, 3.1f, 3.3f}), Red);
    // The ellipsoid ends in a single cell at y 6. Clearing it lets the stem start there, one cell
    // down in the fruit.
    s.Cut(Box({3, 6, 3}, {3, 6, 3}));
    s.Add(Box({3, 6, 3}, {3, 7, 3}), Brown);
    s.Add(Box({4, 7, 3}, {5, 7, 3}), Green);
  }});

  out.push_back({2, "Rocket", {7, 12, 7}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {3, 0, 3}, 1.9f, 1, 8), White);
    s.Add(Cone(Along::Y, {3, 0, 3}, 1.9f, 0.4f, 9, 11), Red);
    const Shape fin = Box({0, 0, 3}, {1, 3, 3}) - Box({0, 3, 3}, {0, 3, 3});
    // The difference works on the fin shapes before they are added, so removing x 3, y 3 over the
    // full depth shortens the front and back fins and takes nothing from the hull. The side fins
    // lose just their outer top cell.
    s.Add(fin.WithMirror(Along::X, 3) | (Box({3, 0, 0}, {3, 3, 1}).WithMirror(Along::Z, 3) - Box({3, 3, 0}, {3, 3, 6})), Red);
    s.Paint(Box({3, 6, 0}, {3, 7, 1}) | Box({0, 6, 3}, {1, 7, 3}), SkyBlue);
    s.Add(Box({3, 0, 3}, {3, 0, 3}), Orange);
  }});

  out.push_back({2, "Cat", {8, 9, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.5f, 2, 3.5f}, {2.6f, 2.4f, 2.3f}) & Above(Along::Y, 0), Orange);
    s.Add(Sphere({3.5f, 5.3f, 2.8f}, 2.0f), Orange);
    s.Add(Cone(Along::Y, {2, 0, 2.8f}, 0.9f, 0.2f, 7, 8).WithMirror(Along::X, 3.5f), Orange);
    s.Add(Capsule({6, 0.5f, 5}, {7, 3, 6}, 0.6f), Orange);
    s.Paint(Box({2, 5, 0}, {2, 5, 1}) | Box({5, 5, 0}, {5, 5, 1}), Green);
    s.Paint(Box({3, 4, 0}, {4, 4, 1}), Pink);
    s.Paint(Box({0, 0, 0}, {7, 1, 2}) & Ellipsoid({3.5f, 1, 1.2f}, {1.6f, 1.2f, 1.5f}), White);
  }});

  out.push_back({2, "Umbrella", {9, 10, 9}, [](Sculpture& s) {
    const vec3 c{4, 5, 4};
    s.Add((Sphere(c, 4.4f) - Sphere(c, 3.3f)) & Above(Along::Y, 5.5f), Purple);
    // Behind keeps the side of a plane that its normal points away from, so two of them make a
    // wedge. The first pair keeps cells whose z offset is at least the size of their x offset, the
    // second the opposite wedge. An offset of (0, 3) turns yellow and (3, 0) stays purple.
    s.Paint((Behind(c, {1, 0, -1}) & Behind(c, {-1, 0, -1})) | (Behind(c, {-1, 0, 1}) & Behind(c, {1, 0, 1})), Yellow);
    // The pole follows the paint because the wedges are unbounded in height and meet along its
    // line.
    s.Add(Box({4, 1, 4}, {4, 9, 4}), DarkBrown);
    s.Add(Box({2, 0, 4}, {3, 0, 4}) | Box({1, 1, 4}, {1, 2, 4}), DarkBrown);
  }});

  out.push_back({2, "Burger", {7, 6, 7}, [](Sculpture& s) {
    const vec3 c{3, 0, 3};
    s.Add(Cylinder(Along::Y, c, 3.2f, 0, 0), Bun);
    // Around a whole-number centre, radii of 3.2, 3.4 and 3.45 cover the same 37 cells: the offset
    // (3, 1), at 3.16, is in, and (3, 2), at 3.61, is out. A layer grows only once its radius
    // passes 3.61.
    s.Add(Cylinder(Along::Y, c, 3.4f, 1, 1), Patty);
    s.Add(Box({0, 2, 0}, {6, 2, 6}) - Box({0, 2, 0}, {0, 2, 0}) - Box({6, 2, 6}, {6, 2, 6}), Yellow);
    s.Add(Cylinder(Along::Y, c, 3.45f, 3, 3), Green);
    s.Paint(Box({0, 3, 0}, {6, 3, 6}) & Shape([](vec3 p) { return static_cast<int>(p.x + p.z) % 2 == 0; }), Lime);
    s.Add(Ellipsoid({3, 3.6f, 3}, {3.3f, 2.4f, 3.3f}) & Above(Along::Y, 4), Bun);
    // Taking y into the sum shifts the seeds from layer to layer: at x 3 they fall on z 2 and 6 at
    // y 4, but on z 1 and 5 at y 5.
    s.Paint(Above(Along::Y, 4) & Shape([](vec3 p) { return static_cast<int>(p.x * 2 + p.z + p.y) % 4 == 0; }), Sesame);
  }});

  out.push_back({2, "Cake", {7, 7, 7}, [](Sculpture& s) {
    const vec3 c{3, 0, 3};
    s.Add(Cylinder(Along::Y, c, 3.45f, 0, 0), White);
    s.Add(Cylinder(Along::Y, c, 3.0f, 1, 4), Cream);
    // The top layer is covered whole, and alternate cells of the layer below make the icing seem
    // to drip.
    s.Paint(Box({0, 4, 0}, {6, 4, 6}) | (Box({0, 3, 0}, {6, 3, 6}) & Shape([](vec3 p) {
              return static_cast<int>(p.x + p.z) % 2 == 1;
            })),
            Pink);
    s.Paint(Box({0, 2, 0}, {6, 2, 6}), Red);
    s.Add(Box({2, 5, 2}, {2, 5, 2}) | Box({4, 5, 4}, {4, 5, 4}), SkyBlue);
    s.Add(Box({4, 5, 2}, {4, 5, 2}) | Box({2, 5, 4}, {2, 5, 4}), Yellow);
    s.Add(Box({2, 6, 2}, {2, 6, 2}) | Box({4, 6, 4}, {4, 6, 4}) | Box({4, 6, 2}, {4, 6, 2}) | Box({2, 6, 4}, {2, 6, 4}),
          Orange);
  }});

  out.push_back({2, "Crown", {7, 5, 7}, [](Sculpture& s) {
    const vec3 c{3, 0, 3};
    s.Add(Cylinder(Along::Y, c, 3.3f, 0, 1) - Cylinder(Along::Y, c, 2.2f, 0, 1), Gold);
    // With the radius of the hole and its centre at y 1, the dome fills the ring's opening on that
    // layer and closes to one cell at y 3. Layer 0 stays open underneath.
    s.Add(Sphere({3, 1, 3}, 2.2f) & Above(Along::Y, 1), DarkRed);
    for (vec3 tine : {vec3(3, 2, 0), vec3(3, 2, 6), vec3(0, 2, 3), vec3(6, 2, 3), vec3(1, 2, 1), vec3(5, 2, 1),
                      vec3(1, 2, 5), vec3(5, 2, 5)}) {
      s.Add(Box(tine, tine + vec3(0, 1, 0)), Gold);
      s.Add(Box(tine + vec3(0, 2, 0), tine + vec3(0, 2, 0)), Yellow);
    }
    s.Paint(Box({3, 1, 0}, {3, 1, 6}) | Box({0, 1, 3}, {6, 1, 3}), Red);
    s.Paint(Box({1, 1, 1}, {1, 1, 1}) | Box({5, 1, 1}, {5, 1, 1}) | Box({1, 1, 5}, {1, 1, 5}) | Box({5, 1, 5}, {5, 1, 5}),
            Blue);
  }});

  out.push_back({2, "Watermelon", {9, 5, 3}, [](Sculpture& s) {
    const Shape slice = Cylinder(Along::Z, {4, 4.4f, 0}, 4.6f, 0, 2) & Below(Along::Y, 4);
    s.Add(slice, Rind);
    s.Paint(Cylinder(Along::Z, {4, 4.4f, 0}, 3.7f, 0, 2), White);
    // The discs must go from large to small, as a larger one would cover those painted before it.
    // Down the middle column, y 0 is 4.4 from the centre and stays rind, y 1 at 3.4 is white, and
    // y 2 at 2.4 is flesh.
    s.Paint(Cylinder(Along::Z, {4, 4.4f, 0}, 3.1f, 0, 2), Melon);
    s.Paint(Box({2, 3, 0}, {2, 3, 2}) | Box({4, 2, 0}, {4, 2, 2}) | Box({6, 3, 0}, {6, 3, 2}) | Box({4, 4, 1}, {4, 4, 1}) |
                Box({3, 4, 0}, {3, 4, 0}) | Box({5, 4, 2}, {5, 4, 2}),
            Black);
  }});

  out.push_back({2, "Anchor", {7, 9, 2}, [](Sculpture& s) {
    s.Add(Picture({"..XXX..",
                   "..X.X..",
                   "..XXX..",
                   "XXXXXXX",
                   "...X...",
                   "...X...",
                   "X..X..X",
                   "XX.X.XX",
                   ".XXXXX."}, 0, 0, 0, 1), Steel);
    s.Paint(Box({0, 5, 0}, {6, 5, 1}), DarkGrey);
  }});

  out.push_back({2, "Ladybug", {8, 4, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.3f, 0, 3}, {3.3f, 3.3f, 3.2f}) & Above(Along::Y, 0.5f), Red);
    s.Add(Sphere({6.6f, 0.8f, 3}, 1.5f) & Above(Along::Y, 0.5f), Black);
    s.Paint(Box({0, 1, 3}, {6, 3, 3}), Black);
    s.Paint(Box({2, 3, 1}, {2, 3, 1}) | Box({4, 2, 0}, {4, 2, 0}) | Box({1, 1, 0}, {1, 1, 0}) | Box({4, 3, 5}, {4, 3, 5}) |
                Box({2, 2, 6}, {2, 2, 6}) | Box({1, 2, 5}, {1, 2, 5}) | Box({4, 2, 6}, {4, 2, 6}),
            Black);
    s.Add(Box({2, 0, 1}, {2, 0, 1}).WithMirror(Along::Z, 3) | Box({4, 0, 1}, {4, 0, 1}).WithMirror(Along::Z, 3), Black);
    s.Paint(Box({7, 1, 2}, {7, 1, 2}) | Box({7, 1, 4}, {7, 1, 4}), White);
  }});

  out.push_back({2, "Guitar", {7, 13, 3}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Z, {3, 2.6f, 0}, 3.0f, 0, 2) | Cylinder(Along::Z, {3, 6.2f, 0}, 2.2f, 0, 2), Wood);
    s.Paint(Cylinder(Along::Z, {3, 4.6f, 0}, 1.0f, 0, 0), Black);
    s.Paint(Box({2, 1, 0}, {4, 1, 0}), DarkBrown);
    s.Add(Box({3, 8, 1}, {3, 11, 1}), DarkBrown);
    s.Add(Box({2, 11, 1}, {4, 12, 1}), Black);
    // The strings stop at y 3 and resume at y 6, leaving the two dark cells of the sound hole
    // between them.
    s.Paint(Box({3, 2, 0}, {3, 3, 0}) | Box({3, 6, 0}, {3, 7, 0}), Cream);
  }});

  out.push_back({2, "Owl", {7, 8, 5}, [](Sculpture& s) {
    s.Add(Ellipsoid({3, 3.5f, 2.2f}, {3.2f, 3.6f, 2.3f}) & Above(Along::Y, 1), Brown);
    s.Paint(Ellipsoid({3, 3.2f, 0}, {2.2f, 2.4f, 1.4f}), Sand);
    s.Paint(Box({1, 4, 0}, {2, 5, 1}) | Box({4, 4, 0}, {5, 5, 1}), White);
    // Each pupil replaces the inner lower cell of a white patch, so it has to follow the whites.
    s.Paint(Box({2, 4, 0}, {2, 4, 1}) | Box({4, 4, 0}, {4, 4, 1}), Black);
    s.Add(Box({3, 3, 0}, {3, 3, 0}), Orange);
    s.Add(Box({1, 7, 2}, {1, 7, 2}) | Box({5, 7, 2}, {5, 7, 2}), DarkBrown);
    s.Add(Box({2, 0, 1}, {2, 0, 1}) | Box({4, 0, 1}, {4, 0, 1}), Orange);
  }});

  out.push_back({2, "Pig", {9, 6, 6}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.8f, 3, 2.5f}, {3.4f, 2.2f, 2.3f}), PigPink);
    s.Add(Box({2, 0, 1}, {2, 1, 1}).WithMirror(Along::Z, 2.5f).WithMirror(Along::X, 3.8f), Snout);
    s.Add(Sphere({6.8f, 3.6f, 2.5f}, 1.8f), PigPink);
    s.Add(Box({8, 3, 2}, {8, 3, 3}), Snout);
    s.Paint(Box({7, 4, 1}, {7, 4, 1}) | Box({7, 4, 4}, {7, 4, 4}), Black);
    s.Add(Box({6, 5, 1}, {6, 5, 1}) | Box({6, 5, 4}, {6, 5, 4}), Snout);
    s.Add(Box({0, 4, 2}, {0, 4, 2}) | Box({0, 5, 3}, {0, 5, 3}), Snout);
  }});

  out.push_back({2, "Drum", {7, 7, 7}, [](Sculpture& s) {
    const vec3 c{3, 0, 3};
    s.Add(Cylinder(Along::Y, c, 3.3f, 0, 4), Red);
    s.Paint(Box({0, 0, 0}, {6, 0, 6}) | Box({0, 4, 0}, {6, 4, 6}), Gold);
    // The drumhead goes over the gold of layer 4 and leaves its outer cells as a rim. In the other
    // order the gold would hide it.
    s.Paint(Cylinder(Along::Y, c, 2.4f, 4, 4), White);
    s.Add(Capsule({1, 5, 1}, {5, 6, 2}, 0.4f) | Capsule({1, 5, 5}, {5, 6, 4}, 0.4f), DarkBrown);
  }});

  // The showpiece that closes the world.
  out.push_back({2, "Train", {12, 9, 6}, [](Sculpture& s) {
    s.Add(Box({0, 1, 1}, {11, 1, 4}), Black);
    const Shape wheel = Cylinder(Along::Z, {2, 1.2f, 0}, 1.25f, 0, 0);
    // The copy moved by 3 stands at x 5. The third pair is smaller: centred between cells at 8.5
    // with radius 1, it covers just x 8 and 9 at y 1.
    s.Add(wheel.WithMirror(Along::Z, 2.5f) | wheel.Moved({3, 0, 0}).WithMirror(Along::Z, 2.5f) |
              Cylinder(Along::Z, {8.5f, 1, 0}, 1.0f, 0, 0).WithMirror(Along::Z, 2.5f),
          Red);
    s.Add(Cylinder(Along::X, {0, 3.6f, 2.5f}, 1.9f, 4, 11), DarkGreen);
    // These bands take in whole slices of the grid, up to y 8. The chimney stands in the slice at
    // x 9, so it is added afterwards to stay black.
    s.Paint(Box({6, 0, 0}, {6, 8, 5}) | Box({9, 0, 0}, {9, 8, 5}), Gold);
    s.Paint(Box({11, 3, 2}, {11, 4, 3}), Yellow);
    s.Add(Cylinder(Along::Y, {9, 0, 2.5f}, 0.75f, 5, 7), Black);
    s.Add(Box({0, 2, 0}, {3, 6, 5}), Red);
    // Opens the outer wall so that the cells one step inside can be painted as recessed glass.
    s.Cut(Box({1, 4, 0}, {2, 5, 0}) | Box({1, 4, 5}, {2, 5, 5}));
    s.Paint(Box({1, 4, 1}, {2, 5, 1}) | Box({1, 4, 4}, {2, 5, 4}), SkyBlue);
    s.Add(Box({0, 7, 0}, {4, 7, 5}), Black);
  }, std::nullopt, 30});
}

}  // namespace Content
