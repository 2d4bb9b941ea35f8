// World 3: large objects, about 10 to 15 cells on the longest side, up to a ringed planet.
#include <algorithm>
#include <cmath>

#include "Catalogue.h"

namespace Content {

using namespace Colours;

namespace {
// Builds the recipes of the third set, whose larger grids leave room for tilted, tapering and
// curved parts. Where no ready solid fits, a shape is written as a test that receives a cell's
// position and says whether the cell belongs. Such tests can be unbounded, so they are intersected
// with a box or half space, or used to paint before later parts are in place. Values from the
// surrounding builder are copied into the tests that go to the sculpture.
constexpr VoxColor Dough{224, 170, 100, 255};
constexpr VoxColor Icing{240, 130, 170, 255};
constexpr VoxColor Giraffe{236, 190, 90, 255};
constexpr VoxColor Patch{150, 90, 40, 255};
constexpr VoxColor Bronze{150, 110, 76, 255};
constexpr VoxColor Whale{60, 100, 170, 255};
constexpr VoxColor Belly{200, 214, 230, 255};
constexpr VoxColor Frog{90, 180, 60, 255};
constexpr VoxColor Octopus{170, 80, 170, 255};
constexpr VoxColor Rex{80, 150, 70, 255};
constexpr VoxColor Husk{214, 160, 40, 255};
}  // namespace

// Appends its recipes in the order written and leaves earlier entries of out alone.
void AddWorld3(std::vector<StageRecipe>& out) {
  out.push_back({3, "Robot", {11, 15, 7}, [](Sculpture& s) {
    s.Add(Box({3, 0, 2}, {4, 4, 4}) | Box({6, 0, 2}, {7, 4, 4}), DarkGrey);
    s.Add(Box({2, 5, 1}, {8, 9, 5}), Grey);
    s.Add(Box({0, 5, 3}, {1, 9, 3}) | Box({9, 5, 3}, {10, 9, 3}), DarkGrey);
    s.Add(Box({3, 10, 2}, {7, 12, 4}), Grey);
    s.Add(Box({5, 13, 3}, {5, 13, 3}), DarkGrey);
    s.Add(Box({5, 14, 3}, {5, 14, 3}), Red);
    s.Paint(Box({4, 11, 2}, {4, 11, 2}) | Box({6, 11, 2}, {6, 11, 2}), SkyBlue);
    s.Paint(Box({4, 7, 1}, {6, 8, 1}), Blue);
    s.Paint(Box({5, 7, 1}, {5, 7, 1}), Yellow);
  }});

  out.push_back({3, "Castle", {12, 10, 12}, [](Sculpture& s) {
    const Shape wall = Box({1, 0, 1}, {10, 4, 1}) | Box({1, 0, 10}, {10, 4, 10}) | Box({1, 0, 1}, {1, 4, 10}) |
                       Box({10, 0, 1}, {10, 4, 10});
    // Keeps alternate cells, so (1, 1) has a merlon and (2, 1) a gap. The pattern covers the whole
    // square, and the four edge strips below then confine it to the top of the walls.
    const Shape merlons = Box({1, 5, 1}, {10, 5, 10}) & Shape([](vec3 p) {
                            return (static_cast<int>(p.x + p.z) % 2) == 0;
                          });
    s.Add(wall | (merlons & (Box({1, 5, 1}, {10, 5, 1}) | Box({1, 5, 10}, {10, 5, 10}) |
                             Box({1, 5, 1}, {1, 5, 10}) | Box({10, 5, 1}, {10, 5, 10}))),
          Stone);
    // Centred between cells, a radius of 1.6 takes in offsets of (1.5, 0.5), at 1.58, and leaves
    // out (1.5, 1.5). That is a 4 x 4 block without corners, x 0 to 3, which the mirror at 5.5
    // repeats at 8 to 11.
    const Shape tower = Cylinder(Along::Y, {1.5f, 0, 1.5f}, 1.6f, 0, 6);
    s.Add(tower.WithMirror(Along::X, 5.5f).WithMirror(Along::Z, 5.5f), Grey);
    const Shape roof = Cone(Along::Y, {1.5f, 0, 1.5f}, 1.6f, 0.3f, 7, 9);
    s.Add(roof.WithMirror(Along::X, 5.5f).WithMirror(Along::Z, 5.5f), Red);
    // The wall is one cell thick with nothing behind it, so the door is added at z 2 once the
    // opening is cut.
    s.Cut(Box({5, 0, 1}, {6, 2, 1}));
    s.Add(Box({5, 0, 2}, {6, 2, 2}), DarkBrown);
  }});

  out.push_back({3, "Lighthouse", {9, 16, 9}, [](Sculpture& s) {
    const vec3 c{4, 0, 4};
    s.Add(Cone(Along::Y, c, 3.3f, 2.2f, 0, 10), White);
    s.Paint(Box({0, 2, 0}, {8, 3, 8}) | Box({0, 6, 0}, {8, 7, 8}), Red);
    s.Add(Cylinder(Along::Y, c, 3.2f, 11, 11), DarkGrey);
    s.Add(Cylinder(Along::Y, c, 1.6f, 12, 13), Yellow);
    s.Add(Cone(Along::Y, c, 2.3f, 0.4f, 14, 15), Red);
    // The wall leans inwards, so the window's box has to reach deeper than the door's. At y 0 the
    // radius of 3.3 puts the front at z 1, while at y 8 it is 2.42 and the front is at z 2.
    s.Paint(Box({4, 0, 0}, {4, 1, 1}) | Box({4, 8, 0}, {4, 8, 2}), Navy);
  }});

  out.push_back({3, "Turtle", {13, 7, 10}, [](Sculpture& s) {
    s.Add(Ellipsoid({5.5f, 1.5f, 4.5f}, {4.6f, 3.6f, 3.9f}) & Above(Along::Y, 1), Green);
    // Halving in whole numbers groups cells into 2 x 2 plates: (4, 4) gives 2 + 2, even, and is
    // painted, but (6, 4) gives 3 + 2 and is not. The head also rises above y 3, so it is added
    // after this.
    s.Paint(Above(Along::Y, 3) & Shape([](vec3 p) {
              return (static_cast<int>(p.x) / 2 + static_cast<int>(p.z) / 2) % 2 == 0;
            }),
            DarkGreen);
    const Shape leg = Box({2, 0, 1}, {3, 1, 2});
    s.Add(leg.WithMirror(Along::X, 5.5f).WithMirror(Along::Z, 4.5f), Lime);
    s.Add(Sphere({11, 2.6f, 4.5f}, 1.5f) | Box({9, 2, 4}, {10, 2, 5}), Lime);
    s.Add(Box({0, 1, 4}, {0, 1, 5}), Lime);
    s.Paint(Box({12, 3, 3}, {12, 3, 3}) | Box({12, 3, 6}, {12, 3, 6}), Black);
  }});

  out.push_back({3, "Teapot", {15, 10, 10}, [](Sculpture& s) {
    const vec3 c{7, 3.5f, 4.5f};
    s.Add(Ellipsoid(c, {4.6f, 3.6f, 4.6f}) & Above(Along::Y, 0), White);
    s.Add(Cylinder(Along::Y, c, 2.4f, 7, 7), SkyBlue);
    s.Add(Box({7, 8, 4}, {7, 9, 5}), Navy);
    s.Paint(Box({0, 3, 0}, {14, 3, 9}) | Box({0, 0, 0}, {14, 0, 9}), SkyBlue);
    s.Add(Capsule({10.5f, 2.5f, 4.5f}, {13.5f, 6.2f, 4.5f}, 0.85f), SkyBlue);
    // The ring would run on to about x 5.6, inside the pot. Keeping x up to 3 leaves the part that
    // shows as a handle.
    s.Add(Torus(Along::Z, {2.4f, 4, 4.5f}, 2.3f, 0.95f) & Below(Along::X, 3), SkyBlue);
  }});

  out.push_back({3, "Elephant", {15, 11, 9}, [](Sculpture& s) {
    s.Add(Ellipsoid({6, 5.2f, 4}, {4.6f, 3.0f, 3.4f}), Grey);
    const Shape leg = Cylinder(Along::Y, {3.5f, 0, 2}, 1.2f, 0, 3);
    s.Add(leg.WithMirror(Along::X, 6).WithMirror(Along::Z, 4), Grey);
    s.Add(Sphere({11, 6.6f, 4}, 2.4f), Grey);
    // The two pieces share the point (13.6, 3, 4), so the trunk stays joined where it bends and
    // thins.
    s.Add(Capsule({12.8f, 6, 4}, {13.6f, 3, 4}, 0.8f) | Capsule({13.6f, 3, 4}, {14, 1, 4}, 0.6f), Grey);
    s.Add(Ellipsoid({9.8f, 7, 1}, {0.7f, 2.2f, 1.6f}).WithMirror(Along::Z, 4), Pink);
    s.Add(Box({1, 4, 4}, {1, 5, 4}) | Box({0, 3, 4}, {0, 3, 4}), Grey);
    s.Paint(Box({12, 8, 2}, {12, 8, 2}) | Box({12, 8, 6}, {12, 8, 6}), Black);
    s.Add(Box({13, 5, 2}, {13, 5, 2}) | Box({13, 5, 6}, {13, 5, 6}), White);
  }});

  out.push_back({3, "Windmill", {11, 16, 9}, [](Sculpture& s) {
    const vec3 c{5, 0, 5};
    s.Add(Cone(Along::Y, c, 3.3f, 2.0f, 0, 9), Sand);
    s.Add(Cone(Along::Y, c, 2.4f, 0.5f, 10, 12), DarkRed);
    s.Cut(Box({5, 0, 1}, {5, 1, 2}));
    s.Paint((Box({4, 5, 0}, {6, 5, 3}) - Box({5, 5, 0}, {5, 5, 3})) | Box({5, 7, 0}, {5, 7, 3}), SkyBlue);
    s.Add(Box({5, 10, 1}, {5, 10, 2}), DarkBrown);
    // The sails cross at (5, 10). With a radius of 0.5 they take just the cells on the diagonals,
    // since a neighbouring cell is 0.71 away. The axle at z 1 and 2 ties them to the roof, whose
    // front is at z 3 on that level.
    s.Add(Capsule({1, 6, 1}, {9, 14, 1}, 0.5f) | Capsule({1, 14, 1}, {9, 6, 1}, 0.5f), White);
    s.Add(Box({5, 10, 0}, {5, 10, 1}), DarkBrown);
  }});

  out.push_back({3, "Planet", {15, 15, 15}, [](Sculpture& s) {
    const vec3 c{7, 7, 7};
    s.Add(Sphere(c, 4.8f), Sand);
    // The stripes span the whole grid, and the tilted ring passes through y 9, so they are painted
    // before the ring exists.
    s.Paint(Box({0, 9, 0}, {14, 9, 14}) | Box({0, 4, 0}, {14, 5, 14}), Orange);
    const vec3 n = glm::normalize(vec3(0.35f, 1, 0.2f));
    // Two half spaces facing opposite ways leave a tilted slab 1.2 cells thick. The normal must
    // have length 1 for 0.6 to be measured in cells.
    const Shape disc = Behind(c + 0.6f * n, n) & Behind(c - 0.6f * n, -n);
    s.Add((Sphere(c, 7.3f) - Sphere(c, 5.9f)) & disc, Stone);
    s.Add(Sphere({12.5f, 12.5f, 2.5f}, 1.3f), Grey);
  }});
  out.push_back({3, "Pyramid", {13, 7, 13}, [](Sculpture& s) {
    // A layer is one cell narrower on each side than the one below: y 0 spans 0 to 12 and y 6 is
    // the single cell at 6. An eighth layer would have its corners the wrong way round.
    for (int y = 0; y < 7; ++y) {
      const float f = static_cast<float>(y);
      s.Add(Box({f, f, f}, {12 - f, f, 12 - f}), y % 2 == 0 ? Sand : Gold);
    }
    s.Cut(Box({6, 0, 0}, {6, 1, 1}));
    s.Paint(Box({6, 0, 2}, {6, 1, 2}), DarkBrown);
  }});

  out.push_back({3, "Donut", {12, 4, 12}, [](Sculpture& s) {
    s.Add(Torus(Along::Y, {5.5f, 1.5f, 5.5f}, 3.6f, 1.85f), Dough);
    s.Paint(Above(Along::Y, 2), Icing);
    const VoxColor sprinkles[] = {White, Yellow, SkyBlue, Lime};
    for (int i = 0; i < 4; ++i) {
      // The four passes look for remainders 0, 2, 4 and 6, so no cell is painted twice and the
      // other remainders stay icing. At x 2, z 4 the sum is 26, remainder 4, which is the third
      // colour.
      s.Paint(Above(Along::Y, 3) & Shape([i](vec3 p) {
                return (static_cast<int>(p.x) * 7 + static_cast<int>(p.z) * 3) % 11 == i * 2;
              }),
              sprinkles[i]);
    }
  }});

  out.push_back({3, "Pineapple", {8, 14, 8}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.5f, 4.2f, 3.5f}, {3.4f, 4.4f, 3.4f}), Yellow);
    s.Paint(Shape([](vec3 p) {
              // Adding 30 keeps the second sum above zero without changing its remainder by three.
              // Both tests hold together when y and x + z are multiples of three, as at (1, 3, 2).
              // The leaves come later, or this would mark them too.
              return (static_cast<int>(p.x + p.y + p.z) % 3 == 0) && (static_cast<int>(p.x - p.y + p.z + 30) % 3 == 0);
            }),
            Husk);
    const vec3 base{3.5f, 8.5f, 3.5f};
    for (vec3 tip : {vec3(3.5f, 13, 3.5f), vec3(1, 11.5f, 3.5f), vec3(6, 11.5f, 3.5f), vec3(3.5f, 11.5f, 1),
                     vec3(3.5f, 11.5f, 6), vec3(1.5f, 10, 1.5f), vec3(5.5f, 10, 5.5f)}) {
      s.Add(Capsule(base, tip, 0.7f), tip.y > 11 ? Green : DarkGreen);
    }
  }});

  out.push_back({3, "Frog", {9, 7, 11}, [](Sculpture& s) {
    s.Add(Ellipsoid({4, 2.2f, 5.5f}, {3.7f, 2.3f, 4.3f}) & Above(Along::Y, 0), Frog);
    s.Paint(Ellipsoid({4, 0.6f, 4.5f}, {2.6f, 1.6f, 3.4f}), Lime);
    const Shape eye = Sphere({2, 4.4f, 2.8f}, 1.35f);
    s.Add(eye.WithMirror(Along::X, 4), Frog);
    s.Paint(Box({1, 4, 0}, {3, 5, 2}).WithMirror(Along::X, 4), White);
    // The dark strip replaces the middle column of the white patch, so it must follow it.
    s.Paint(Box({2, 4, 0}, {2, 5, 2}).WithMirror(Along::X, 4), Black);
    s.Paint(Box({2, 2, 0}, {6, 2, 1}), DarkGreen);
    s.Add((Box({0, 0, 7}, {0, 1, 10}) | Box({1, 0, 1}, {1, 0, 2})).WithMirror(Along::X, 4), DarkGreen);
  }});

  out.push_back({3, "Whale", {15, 9, 8}, [](Sculpture& s) {
    s.Add(Ellipsoid({8, 3.5f, 3.5f}, {6.2f, 3.3f, 3.4f}), Whale);
    s.Add(Capsule({2.5f, 3.8f, 3.5f}, {0.8f, 4.6f, 3.5f}, 1.2f), Whale);
    s.Add(Ellipsoid({0.6f, 5, 3.5f}, {1.2f, 0.6f, 3.7f}), Whale);
    s.Paint(Below(Along::Y, 1.5f), Belly);
    s.Paint(Box({10, 2, 0}, {14, 2, 7}), Navy);
    // The two half spaces keep the ends of the row, which marks the flanks at z 1 and 6 and leaves
    // the cells between them alone.
    s.Paint(Box({12, 4, 0}, {12, 4, 7}) & (Below(Along::Z, 1) | Above(Along::Z, 6)), Black);
    // The fins lie below the belly line at 1.5 and keep the body's colour because they follow that
    // paint.
    s.Add(Box({8, 1, 0}, {9, 1, 0}) | Box({8, 1, 7}, {9, 1, 7}), Whale);
    s.Add(Box({11, 7, 3}, {11, 8, 4}) | Box({10, 8, 3}, {10, 8, 3}) | Box({12, 8, 4}, {12, 8, 4}), SkyBlue);
  }});

  out.push_back({3, "Giraffe", {10, 16, 6}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.8f, 7.2f, 2.5f}, {3.4f, 1.9f, 2.2f}), Giraffe);
    const Shape leg = Box({1, 0, 1}, {2, 6, 1});
    s.Add(leg.WithMirror(Along::X, 3.8f).WithMirror(Along::Z, 2.5f), Giraffe);
    s.Add(Capsule({6, 8, 2.5f}, {7.6f, 12.5f, 2.5f}, 1.1f), Giraffe);
    s.Add(Ellipsoid({8.2f, 13.2f, 2.5f}, {1.7f, 1.2f, 1.2f}), Giraffe);
    s.Add(Box({7, 14, 2}, {7, 15, 2}) | Box({7, 14, 3}, {7, 15, 3}), Patch);
    s.Paint(Shape([](vec3 p) {
              // The factors are odd, so a step along one axis changes the remainder and a spot
              // returns after four cells: at y 7, z 2, x 1 gives 40 and x 5 gives 60. The height
              // limits below spare the feet and the head.
              const int h = static_cast<int>(p.x) * 5 + static_cast<int>(p.y) * 3 + static_cast<int>(p.z) * 7;
              return h % 4 == 0;
            }) & Above(Along::Y, 2) & Below(Along::Y, 12),
            Patch);
    s.Paint(Box({9, 13, 1}, {9, 13, 1}) | Box({9, 13, 4}, {9, 13, 4}) | Box({1, 0, 0}, {9, 0, 5}), DarkBrown);
    s.Paint(Box({8, 14, 1}, {8, 14, 1}) | Box({8, 14, 4}, {8, 14, 4}), Black);
    s.Add(Box({0, 5, 2}, {0, 7, 2}), Patch);
  }});

  out.push_back({3, "Octopus", {13, 9, 13}, [](Sculpture& s) {
    s.Add(Ellipsoid({6, 5.7f, 6}, {3.0f, 3.2f, 3.0f}), Octopus);
    for (int k = 0; k < 8; ++k) {
      // Steps of an eighth of a turn, started about half a step off, so that no arm points
      // straight along an axis.
      const float a = static_cast<float>(k) * 0.785398f + 0.39f;
      const vec3 d{std::cos(a), 0, std::sin(a)};
      // The direction is level and of length 1, so 1.6, 3.8 and 5.8 are distances from the middle.
      // The arm drops to y 0.5 at the knee and lifts again to 1.8 at the tip.
      const vec3 root = vec3(6, 3, 6) + 1.6f * d, knee = vec3(6, 0.5f, 6) + 3.8f * d,
                 tip = vec3(6, 1.8f, 6) + 5.8f * d;
      s.Add(Capsule(root, knee, 0.8f) | Capsule(knee, tip, 0.55f), Octopus);
    }
    s.Paint(Box({4, 5, 0}, {4, 6, 3}) | Box({8, 5, 0}, {8, 6, 3}), White);
    s.Paint(Box({4, 5, 0}, {4, 5, 3}) | Box({8, 5, 0}, {8, 5, 3}), Black);
    s.Paint(Below(Along::Y, 0), Pink);
  }});

  out.push_back({3, "Dinosaur", {14, 13, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({6, 6, 3}, {3.4f, 2.6f, 2.4f}), Rex);
    s.Add(Capsule({3.5f, 6.2f, 3}, {0.5f, 3.5f, 3}, 1.3f), Rex);
    s.Add((Capsule({6, 4.5f, 1.5f}, {6, 1, 1.5f}, 1.1f) | Box({6, 0, 1}, {8, 0, 2})).WithMirror(Along::Z, 3), Rex);
    s.Add(Capsule({8, 7.5f, 3}, {9.5f, 10, 3}, 1.5f), Rex);
    s.Add(Box({9, 9, 1}, {13, 11, 5}) - Box({13, 11, 1}, {13, 11, 5}) - Box({9, 11, 1}, {9, 11, 1}) -
              Box({9, 11, 5}, {9, 11, 5}),
          Rex);
    s.Add((Capsule({8.5f, 6, 1.2f}, {10, 5, 0.5f}, 0.5f)).WithMirror(Along::Z, 3), Rex);
    s.Paint(Box({10, 9, 1}, {13, 9, 5}), White);
    // Covers the inside of the white row, so teeth remain along the sides at z 1 and 5.
    s.Paint(Box({9, 9, 2}, {13, 9, 4}), DarkGreen);
    s.Paint(Box({11, 11, 1}, {11, 11, 1}) | Box({11, 11, 5}, {11, 11, 5}), Black);
    s.Paint(Ellipsoid({7, 5, 3}, {2.6f, 1.8f, 3.0f}) & Below(Along::Y, 5), Lime);
    s.Add(Box({3, 9, 3}, {3, 9, 3}) | Box({5, 9, 3}, {5, 9, 3}) | Box({7, 9, 3}, {7, 9, 3}), DarkGreen);
  }});

  out.push_back({3, "Helicopter", {14, 9, 8}, [](Sculpture& s) {
    s.Add(Ellipsoid({8.5f, 3.4f, 3.5f}, {3.6f, 2.5f, 2.5f}), Red);
    s.Paint(Box({10, 3, 0}, {13, 6, 7}), SkyBlue);
    s.Add(Cylinder(Along::X, {0, 4, 3.5f}, 0.7f, 1, 5), Red);
    s.Add(Box({0, 3, 3}, {0, 6, 3}) | Box({0, 4, 2}, {0, 5, 2}), White);
    s.Add(Box({8, 6, 3}, {8, 7, 4}), DarkGrey);
    s.Add(Box({1, 8, 3}, {13, 8, 4}) | Box({8, 8, 0}, {9, 8, 7}), Black);
    s.Add(Box({4, 0, 1}, {12, 0, 1}) | Box({4, 0, 6}, {12, 0, 6}) | Box({6, 1, 1}, {6, 1, 1}) | Box({10, 1, 1}, {10, 1, 1}) |
              Box({6, 1, 6}, {6, 1, 6}) | Box({10, 1, 6}, {10, 1, 6}),
          DarkGrey);
    s.Add(Box({12, 1, 1}, {12, 1, 1}) | Box({12, 1, 6}, {12, 1, 6}), DarkGrey);
  }});

  out.push_back({3, "Piano", {12, 10, 6}, [](Sculpture& s) {
    s.Add(Box({0, 1, 3}, {11, 9, 5}), DarkBrown);
    s.Add(Box({0, 4, 1}, {11, 4, 2}), White);
    s.Add(Box({0, 3, 1}, {0, 4, 2}) | Box({11, 3, 1}, {11, 4, 2}), DarkBrown);
    // Black keys in twos and threes, as on a real keyboard.
    s.Paint(Box({2, 4, 1}, {10, 4, 1}) & Shape([](vec3 p) {
              // Over x 2 to 10 this picks 2, 3, then 5, 6, 7, then 9, 10, with white left showing
              // at 4 and 8.
              const int k = static_cast<int>(p.x) % 7;
              return k == 2 || k == 3 || k == 5 || k == 6 || k == 0;
            }),
            Black);
    s.Add(Box({0, 0, 1}, {0, 3, 1}) | Box({11, 0, 1}, {11, 3, 1}), DarkBrown);
    s.Add(Box({5, 0, 2}, {6, 0, 2}), Gold);
    s.Paint(Box({2, 6, 3}, {9, 8, 3}), Brown);
    s.Add(Box({2, 9, 3}, {2, 9, 3}), Gold);
  }});

  out.push_back({3, "Airplane", {15, 6, 15}, [](Sculpture& s) {
    s.Add(Cylinder(Along::X, {0, 2.5f, 7}, 1.6f, 1, 12), White);
    s.Add(Cone(Along::X, {0, 2.5f, 7}, 1.6f, 0.4f, 12, 14), White);
    s.Paint(Box({12, 3, 6}, {13, 4, 8}), SkyBlue);
    s.Paint(Box({3, 3, 5}, {11, 3, 5}) & Shape([](vec3 p) { return static_cast<int>(p.x) % 2 == 1; }), SkyBlue);
    s.Paint(Box({3, 3, 9}, {11, 3, 9}) & Shape([](vec3 p) { return static_cast<int>(p.x) % 2 == 1; }), SkyBlue);
    s.Add(Shape([](vec3 p) {
            // Both edges of the wing move a quarter cell towards greater x for each cell away from
            // the middle: x 5 to 8 at the fuselage, 6 to 9 at a reach of 4. The margins of 0.01
            // keep cells lying exactly on an edge from being lost to rounding.
            const float reach = std::abs(p.z - 7);
            return p.x >= 5 + reach * 0.25f - 0.01f && p.x <= 8 + reach * 0.25f + 0.01f && reach <= 7.01f;
          }) & Box({0, 2, 0}, {14, 2, 14}),
          Blue);
    s.Add(Cylinder(Along::X, {0, 1, 3.5f}, 0.6f, 6, 8) | Cylinder(Along::X, {0, 1, 10.5f}, 0.6f, 6, 8), Grey);
    s.Add(Box({0, 3, 7}, {1, 5, 7}) | Box({2, 3, 7}, {2, 4, 7}), Red);
    s.Add(Box({0, 3, 4}, {1, 3, 10}), Blue);
  }});

  // Four legs on a curve that narrows fast and then slowly, tied by two decks and arches.
  out.push_back({3, "EiffelTower", {11, 17, 11}, [](Sculpture& s) {
    // Gives the distance from the axis to the middle of a leg: 5 at y 0, about 2.7 at y 4 and 0.3
    // from y 14 up. Without the clamp at zero, squaring would make the tower widen again above 14.
    auto half = [](float y) { return 0.3f + 4.7f * std::pow(std::max(0.0f, 1.0f - y / 14.0f), 2.0f); };
    s.Add(Shape([half](vec3 p) {
            const float w = half(p.y), t = p.y < 2 ? 1.6f : p.y < 4 ? 1.2f : p.y < 8 ? 0.75f : 0.55f;
            // Taking the absolute offset from the axis folds the four legs into one test. At y 0
            // the offset must be at least 3.4, so the feet are 2 x 2 cells at 0, 1, 9 and 10. By y
            // 13 the legs have merged into the centre column.
            const float dx = std::abs(std::abs(p.x - 5) - w), dz = std::abs(std::abs(p.z - 5) - w);
            return p.y <= 13.01f && dx <= t && dz <= t;
          }),
          Bronze);
    // The great arches between the feet: a band on each side with a round opening.
    s.Add(Shape([half](vec3 p) {
            if (p.y < 1.99f || p.y > 3.01f) return false;
            const float w = half(p.y);
            // Tests one pair of faces, with across measured through the face and along measured
            // beside it; swapping x and z covers the other pair. Layer 3 is solid between the
            // legs, while layer 2 is open for offsets below 2.5, which is x 3 to 7.
            auto side = [&](float across, float along) {
              const float off = std::abs(along - 5);
              return std::abs(std::abs(across - 5) - w) <= 0.6f && off <= w && (p.y > 2.5f || off >= 2.5f);
            };
            return side(p.z, p.x) || side(p.x, p.z);
          }),
          Bronze);
    // The larger of the two offsets gives a square outline. The limit comes to about 3.3 and the
    // band is 1.01 deep, so just offset 3 fits and the deck is a ring one cell wide.
    const float deck = half(4) + 0.6f;
    s.Add(Shape([deck](vec3 p) {
            const float r = std::max(std::abs(p.x - 5), std::abs(p.z - 5));
            return std::abs(p.y - 4) < 0.01f && r <= deck && r >= deck - 1.01f;
          }),
          DarkBrown);
    s.Add(Box({4, 9, 4}, {6, 9, 6}), DarkBrown);
    s.Add(Box({5, 10, 5}, {5, 15, 5}), Bronze);
    s.Add(Box({5, 16, 5}, {5, 16, 5}), Gold);
  }});
}

}  // namespace Content
