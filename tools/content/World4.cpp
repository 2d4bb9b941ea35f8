// World 4: things of about 9 to 15 cells a side, from a mug to a Ferris wheel.
#include "Catalogue.h"

#include <cmath>

namespace Content {

using namespace Colours;

namespace {
// These colours have internal linkage, so another file that repeats a name, as the World 5 list
// does with Steel, holds its own copy and a change here does not reach it.
constexpr VoxColor Banana{246, 214, 70, 255};
constexpr VoxColor Leaf{60, 150, 50, 255};
constexpr VoxColor Terracotta{196, 96, 58, 255};
constexpr VoxColor Steel{120, 128, 140, 255};
constexpr VoxColor Ice{214, 234, 246, 255};
constexpr VoxColor Shell{170, 100, 50, 255};
}  // namespace

// Appends one recipe per model to out without clearing it, so list order follows statement order.
// Nothing is sculpted here: each recipe carries its world number, name, grid size and a lambda
// that builds the model when called. Coordinates are cell indices, so a size of 9 runs from 0 to
// 8, and the ends given to Box and Cylinder are inclusive. Within a lambda the order of steps
// matters, because each one works on what the earlier ones left.
void AddWorld4(std::vector<StageRecipe>& out) {
  out.push_back({4, "Mug", {9, 9, 7}, [](Sculpture& s) {
    const vec3 c{3, 0, 3};
    s.Add(Cylinder(Along::Y, c, 3.2f, 0, 8), White);
    // Starts at layer 1 so that layer 0 stays as the bottom of the mug.
    s.Cut(Cylinder(Along::Y, c, 2.1f, 1, 8));
    // The full ring would reach inwards to x 3.6, inside the hollow just cut. Keeping only the
    // part beyond x 6.3 leaves the outer arc as a handle.
    s.Add(Torus(Along::Z, {6.2f, 4, 3}, 1.9f, 0.7f) & Above(Along::X, 6.3f), White);
    // Ends at x 6, the last column of the wall, so the handle beyond it stays white.
    s.Paint(Box({0, 5, 0}, {6, 6, 6}), Red);
    // A single layer, one below the rim at 8. It has to follow the cut, which would otherwise
    // remove it.
    s.Add(Cylinder(Along::Y, c, 2.0f, 7, 7), Brown);
  }});

  out.push_back({4, "Bell", {9, 10, 9}, [](Sculpture& s) {
    const vec3 c{4, 0, 4};
    s.Add(Cone(Along::Y, c, 4.3f, 2.3f, 1, 6) | Sphere({4, 6, 4}, 2.4f), Gold);
    s.Add(Sphere({4, 0.6f, 4}, 0.9f) | Box({4, 1, 4}, {4, 4, 4}), DarkGrey);
    s.Add(Torus(Along::X, {4, 8.6f, 4}, 0.9f, 0.5f), DarkBrown);
    s.Paint(Box({0, 1, 0}, {8, 1, 8}), Yellow);
  }});

  out.push_back({4, "Cactus", {9, 12, 5}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {4, 0, 2}, 2.0f, 0, 2), Terracotta);
    s.Add(Capsule({4, 2, 2}, {4, 10, 2}, 1.4f), Green);
    s.Add(Capsule({4, 5, 2}, {1, 5, 2}, 0.8f) | Capsule({1, 5, 2}, {1, 8, 2}, 0.8f), Green);
    s.Add(Capsule({4, 6, 2}, {7, 6, 2}, 0.8f) | Capsule({7, 6, 2}, {7, 9, 2}, 0.8f), Green);
    s.Paint(Box({4, 11, 2}, {4, 11, 2}), Pink);
    // Diagonal stripes: (4, 4) gives 4 + 8 = 12, a multiple of 3, and turns dark. The pink cell at
    // (4, 11) gives 26 and so keeps its colour although this runs later.
    s.Paint(Box({0, 2, 0}, {8, 11, 4}) & Shape([](vec3 p) { return static_cast<int>(p.x + 2 * p.y) % 3 == 0; }), DarkGreen);
  }});

  out.push_back({4, "Lamp", {9, 13, 9}, [](Sculpture& s) {
    const vec3 c{4, 0, 4};
    s.Add(Cylinder(Along::Y, c, 3.0f, 0, 0), DarkGrey);
    s.Add(Cylinder(Along::Y, c, 0.8f, 1, 7), Gold);
    s.Add(Cone(Along::Y, c, 4.3f, 2.2f, 7, 12), Cream);
    s.Add(Sphere({4, 8, 4}, 1.0f), Yellow);
    s.Paint(Box({0, 7, 0}, {8, 7, 8}), Orange);
  }});

  out.push_back({4, "Banana", {13, 7, 5}, [](Sculpture& s) {
    // The ring's centre at y 8.5 lies above the 7-layer grid, so only its lower arc is used. The
    // arc's lowest point is 8.5 - 7.0 - 1.6, about 0, which rests it on the floor.
    s.Add(Torus(Along::Z, {6, 8.5f, 2}, 7.0f, 1.6f) & Below(Along::Y, 6), Banana);
    // These half-spaces are unbounded and rely on Paint recolouring filled cells only. They catch
    // columns 0 and 12, the two tips.
    s.Paint(Below(Along::X, 0.5f) | Above(Along::X, 11.5f), DarkBrown);
    s.Paint(Box({0, 0, 0}, {12, 6, 0.5f}) & Shape([](vec3 p) { return static_cast<int>(p.x) % 4 == 1; }), Gold);
  }});

  out.push_back({4, "Strawberry", {9, 11, 9}, [](Sculpture& s) {
    const vec3 c{4, 0, 4};
    s.Add(Sphere({4, 6, 4}, 3.8f) & Above(Along::Y, 4), Red);
    s.Add(Cone(Along::Y, c, 0.8f, 4.0f, 0, 5), Red);
    // Speckles by remainder: (4, 4, 5) gives 12 + 8 + 5 = 25 and turns yellow. This runs before
    // the leaves and stalk are added, so they stay plain.
    s.Paint(Shape([](vec3 p) { return (static_cast<int>(p.x) * 3 + static_cast<int>(p.y) * 2 + static_cast<int>(p.z)) % 5 == 0; }),
            Yellow);
    s.Add(Cylinder(Along::Y, c, 2.6f, 9, 9) - Box({3, 9, 3}, {5, 9, 5}), Leaf);
    s.Add(Box({4, 9, 4}, {4, 10, 4}), DarkGreen);
  }});

  out.push_back({4, "Mouse", {13, 7, 8}, [](Sculpture& s) {
    s.Add(Ellipsoid({5, 2.5f, 3.5f}, {4.2f, 2.6f, 2.8f}), Grey);
    s.Add(Sphere({9.2f, 3, 3.5f}, 2.0f) | Cone(Along::X, {0, 2.8f, 3.5f}, 1.6f, 0.4f, 10, 12), Grey);
    s.Add(Cylinder(Along::X, {9, 5.2f, 1.5f}, 1.3f, 9, 9).WithMirror(Along::Z, 3.5f), Pink);
    s.Add(Box({12, 2, 3}, {12, 3, 4}), Pink);
    s.Paint(Box({11, 4, 2}, {11, 4, 2}) | Box({11, 4, 5}, {11, 4, 5}), Black);
    s.Add(Capsule({1, 1.5f, 3.5f}, {0, 1, 3.5f}, 0.5f) | Box({0, 0, 3}, {0, 0, 7}), Pink);
  }});

  out.push_back({4, "Bee", {11, 9, 8}, [](Sculpture& s) {
    s.Add(Ellipsoid({5, 3.5f, 3.5f}, {4.6f, 2.8f, 2.8f}), Yellow);
    // The stripes must precede the wings, which cross x 3 and x 6 and would be striped too.
    s.Paint(Box({3, 0, 0}, {3, 8, 7}) | Box({6, 0, 0}, {6, 8, 7}) | Box({0, 0, 0}, {0.5f, 8, 7}), Black);
    s.Add(Ellipsoid({4.5f, 7, 1.6f}, {1.8f, 1.4f, 1.2f}).WithMirror(Along::Z, 3.5f), Ice);
    s.Add(Sphere({9.3f, 4, 3.5f}, 1.7f), Black);
    s.Add(Box({10, 6, 2}, {10, 7, 2}) | Box({10, 6, 5}, {10, 7, 5}), Black);
    s.Paint(Box({10, 4, 2}, {10, 4, 2}) | Box({10, 4, 5}, {10, 4, 5}), White);
  }});

  out.push_back({4, "Igloo", {13, 8, 13}, [](Sculpture& s) {
    const vec3 c{6, 0, 6};
    s.Add(Sphere(c, 6.4f) & Above(Along::Y, 0), White);
    s.Add(EllipticCylinder(Along::Z, {6, 0, 0}, {2.0f, 2.6f}, 0, 2) & Above(Along::Y, 0), White);
    // Ends at z 1 while the porch runs to z 2, so the doorway is a recess with a white back wall
    // rather than a way into the dome.
    s.Cut(EllipticCylinder(Along::Z, {6, 0, 0}, {1.0f, 1.6f}, 0, 1) & Above(Along::Y, 0));
    s.Paint(Box({0, 2, 0}, {12, 2, 12}) | Box({0, 4, 0}, {12, 4, 12}) |
                Shape([](vec3 p) { return static_cast<int>(p.x + p.z) % 4 == 0 && p.y < 1.5f; }),
            Ice);
  }, SkyBlue});

  out.push_back({4, "Tent", {13, 8, 11}, [](Sculpture& s) {
    // Two sloping planes meet at a ridge at (6, 7), and being behind both means lying under the
    // roof. The inner pair has the same slope with its ridge at 5.6, so the difference is a thin
    // skin; the box from z 2 to 8 keeps the end walls at 1 and 9.
    const Shape roof = Behind({6, 7, 0}, {1, 1.1f, 0}) & Behind({6, 7, 0}, {-1, 1.1f, 0}) & Box({0, 0, 1}, {12, 7, 9});
    const Shape inside = Behind({6, 5.6f, 0}, {1, 1.1f, 0}) & Behind({6, 5.6f, 0}, {-1, 1.1f, 0}) & Box({0, 0, 2}, {12, 7, 8});
    s.Add(roof - inside, Orange);
    // Opens a triangle in the front wall only: x 1 to 11 at the floor, narrowing to x 5 to 7 at y
    // 3.
    s.Cut(Behind({6, 4, 0}, {1, 1.4f, 0}) & Behind({6, 4, 0}, {-1, 1.4f, 0}) & Box({0, 0, 1}, {12, 7, 1}));
    s.Add(Box({6, 0, 0}, {6, 7, 0}) | Box({6, 0, 10}, {6, 7, 10}), DarkBrown);
    s.Paint(Box({0, 0, 1}, {12, 0, 9}), Yellow);
  }});

  out.push_back({4, "Bus", {15, 8, 7}, [](Sculpture& s) {
    s.Add(Box({0, 1, 1}, {14, 6, 5}), Yellow);
    // The subtracted box takes out z 2 to 4, leaving window strips on the two long sides only.
    s.Paint(Box({1, 4, 1}, {13, 5, 5}) - Box({0, 4, 2}, {14, 5, 4}), SkyBlue);
    s.Paint(Box({14, 4, 2}, {14, 5, 4}), SkyBlue);
    s.Paint(Box({0, 2, 1}, {14, 2, 5}), Black);
    // Mirroring in z 3 and then in x 7 turns one wheel into four, at x 3 and 11 and z 0 and 6.
    s.Add(Cylinder(Along::Z, {3, 1, 0}, 1.5f, 0, 0).WithMirror(Along::Z, 3).WithMirror(Along::X, 7), DarkGrey);
    s.Paint(Box({14, 1, 1}, {14, 1, 1}) | Box({14, 1, 5}, {14, 1, 5}), White);
  }});

  out.push_back({4, "Tractor", {13, 10, 8}, [](Sculpture& s) {
    s.Add(Box({4, 2, 2}, {12, 4, 5}), Green);
    // The opening runs through all of z 2 to 5, so the cab can be seen through from side to side.
    s.Add(Box({1, 4, 2}, {5, 8, 5}) - Box({2, 5, 2}, {4, 7, 5}), Green);
    s.Add(Box({1, 8, 1}, {5, 8, 6}), Yellow);
    s.Add(Cylinder(Along::Z, {3, 3, 0}, 3.0f, 0, 1).WithMirror(Along::Z, 3.5f), Black);
    s.Add(Cylinder(Along::Z, {10, 1.6f, 0}, 1.7f, 1, 1).WithMirror(Along::Z, 3.5f), Black);
    // Each hub is one cylinder across the full width, which colours the wheels on both sides in
    // one step.
    s.Paint(Cylinder(Along::Z, {3, 3, 0}, 1.0f, 0, 7) | Cylinder(Along::Z, {10, 1.6f, 0}, 0.6f, 0, 7), Yellow);
    s.Add(Box({9, 5, 3}, {9, 7, 3}), DarkGrey);
  }});

  out.push_back({4, "Submarine", {15, 9, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({7, 3, 3}, {6.8f, 2.5f, 2.5f}), Yellow);
    s.Add(Box({5, 5, 2}, {8, 6, 4}), Yellow);
    s.Add(Box({7, 7, 3}, {7, 8, 3}) | Box({8, 8, 3}, {8, 8, 3}), DarkGrey);
    s.Add(Box({0, 1, 3}, {0, 5, 3}) | Box({0, 3, 1}, {0, 3, 5}), Orange);
    s.Paint(Box({4, 3, 0}, {4, 3, 6}) | Box({7, 3, 0}, {7, 3, 6}) | Box({10, 3, 0}, {10, 3, 6}), SkyBlue);
  }});

  out.push_back({4, "Hedgehog", {14, 9, 10}, [](Sculpture& s) {
    s.Add(Ellipsoid({6, 4, 4.5f}, {5.0f, 3.8f, 3.8f}) & Above(Along::Y, 1), DarkBrown);
    // Checkerboard by the parity of x + y + z. The snout and feet are added afterwards and so keep
    // a single colour.
    s.Paint(Shape([](vec3 p) { return (static_cast<int>(p.x) + static_cast<int>(p.y) + static_cast<int>(p.z)) % 2 == 0; }), Brown);
    s.Add(Cone(Along::X, {0, 2.6f, 4.5f}, 2.2f, 0.5f, 10, 13), Sand);
    s.Add(Box({13, 2, 4}, {13, 3, 5}), Black);
    s.Paint(Box({11, 3, 3}, {11, 3, 3}) | Box({11, 3, 6}, {11, 3, 6}), Black);
    s.Add(Box({3, 0, 2}, {3, 0, 2}).WithMirror(Along::X, 6).WithMirror(Along::Z, 4.5f), Sand);
  }, Sand});

  out.push_back({4, "Lemon", {13, 9, 9}, [](Sculpture& s) {
    s.Add(Ellipsoid({6, 4, 4}, {5.0f, 3.9f, 3.9f}) | Capsule({0, 4, 4}, {12, 4, 4}, 0.8f), Yellow);
    s.Paint(Sphere({3.5f, 6, 2}, 1.6f), Cream);
    s.Add(Ellipsoid({8, 8, 4}, {2.0f, 0.7f, 1.0f}), Leaf);
  }});

  out.push_back({4, "Trumpet", {15, 8, 7}, [](Sculpture& s) {
    s.Add(Cylinder(Along::X, {0, 2, 3}, 0.7f, 0, 10) | Cylinder(Along::X, {0, 5, 3}, 0.7f, 3, 9), Gold);
    s.Add(Box({3, 2, 3}, {3, 5, 3}) | Box({9, 2, 3}, {9, 5, 3}), Gold);
    // The inner cone starts one cell later, at x 11, so the flare is hollow but closed where it
    // meets the tube.
    s.Add(Cone(Along::X, {0, 2, 3}, 0.8f, 3.2f, 10, 14) - Cone(Along::X, {0, 2, 3}, 0.1f, 2.3f, 11, 14), Gold);
    s.Add(Box({5, 3, 3}, {5, 4, 3}) | Box({7, 3, 3}, {7, 4, 3}) | Box({5, 6, 3}, {5, 7, 3}) | Box({7, 6, 3}, {7, 7, 3}), Yellow);
    s.Add(Box({0, 2, 3}, {0, 2, 3}), DarkGrey);
  }});

  out.push_back({4, "Rabbit", {11, 13, 9}, [](Sculpture& s) {
    s.Add(Ellipsoid({4.5f, 3, 4}, {3.6f, 3.0f, 3.2f}), White);
    s.Add(Sphere({7.5f, 6.5f, 4}, 2.4f), White);
    s.Add(Ellipsoid({7, 10.5f, 2.8f}, {0.9f, 2.6f, 0.8f}).WithMirror(Along::Z, 4), White);
    s.Paint(Box({7, 9, 2.5f}, {7, 12, 2.5f}) | Box({7, 9, 5.5f}, {7, 12, 5.5f}), Pink);
    s.Add(Sphere({0.6f, 3.5f, 4}, 1.1f), Cream);
    s.Paint(Box({10, 6, 4}, {10, 6, 4}), Pink);
    s.Paint(Box({9, 7, 3}, {9, 7, 3}) | Box({9, 7, 5}, {9, 7, 5}), Black);
    s.Add(Box({6, 0, 2}, {8, 0, 2}) | Box({6, 0, 6}, {8, 0, 6}), White);
  }, Pink});

  out.push_back({4, "Sword", {7, 16, 3}, [](Sculpture& s) {
    s.Add(Box({3, 5, 1}, {3, 15, 1}) | Box({2, 5, 1}, {4, 13, 1}), Steel);
    // Stops at y 13, so the single-column tip at 14 and 15 stays Steel.
    s.Paint(Box({3, 5, 1}, {3, 13, 1}), White);
    s.Add(Box({0, 4, 0}, {6, 4, 2}) | Box({0, 3, 1}, {0, 5, 1}) | Box({6, 3, 1}, {6, 5, 1}), Gold);
    s.Add(Box({3, 1, 1}, {3, 3, 1}), Brown);
    s.Add(Box({2, 0, 0}, {4, 0, 2}) - Box({2, 0, 0}, {2, 0, 0}) - Box({4, 0, 2}, {4, 0, 2}), Gold);
    s.Paint(Box({3, 0, 1}, {3, 0, 1}), Red);
  }});

  out.push_back({4, "Snail", {14, 10, 7}, [](Sculpture& s) {
    s.Add(Capsule({1, 1, 3}, {11, 1, 3}, 1.2f) | Capsule({11, 1, 3}, {12, 4, 3}, 1.1f), Sand);
    s.Add(Box({12, 5, 2}, {12, 7, 2}) | Box({12, 5, 4}, {12, 7, 4}), Sand);
    s.Paint(Box({12, 7, 2}, {12, 7, 2}) | Box({12, 7, 4}, {12, 7, 4}), Black);
    s.Add(Cylinder(Along::Z, {6, 5.2f, 0}, 4.2f, 1, 5), Shell);
    const Shape spiral([](vec3 p) {
      // Subtracting half the angle from the radius shifts the one-cell bands outwards by half a
      // cell per radian, which winds them into a spiral. At (6, 8) the radius is 2.8 and the angle
      // about 1.57, so 2.01 floors to 2 and is painted; at (6, 7) the result floors to 1 and is
      // not.
      const float a = std::atan2(p.y - 5.2f, p.x - 6), r = std::hypot(p.x - 6, p.y - 5.2f);
      return static_cast<int>(std::floor(r - a * 0.5f)) % 2 == 0;
    });
    s.Paint(spiral - Below(Along::Y, 1.5f), Orange);
  }});

  // The nullopt at the end of this recipe fills the optional fifth field, because the sixth cannot
  // be given without it.
  out.push_back({4, "FerrisWheel", {15, 16, 7}, [](Sculpture& s) {
    const vec3 hub{7, 8.5f, 3};
    s.Add(Torus(Along::Z, hub, 6.3f, 0.6f), Red);
    // Each spoke runs through the hub from rim to rim, so four of them at 45 degree steps give
    // eight arms.
    for (int i = 0; i < 4; ++i) {
      const float a = 3.14159265f * i / 4;
      const vec3 d{6.2f * std::cos(a), 6.2f * std::sin(a), 0};
      s.Add(Capsule(hub - d, hub + d, 0.45f), White);
    }
    for (int i = 0; i < 8; ++i) {
      // The half step puts cabins midway between spokes, the first at 22.5 degrees.
      const float a = 3.14159265f * (i + 0.5f) / 4;
      // Lowering each cabin by one cell makes it hang from the rim. The lowest still ends just
      // above y 1, clear of the base on layer 0.
      const vec3 at = hub + vec3{6.3f * std::cos(a), 6.3f * std::sin(a) - 1.0f, 0};
      static const VoxColor cabins[] = {Yellow, SkyBlue, Lime, Orange};
      // The four colours repeat, so cabins opposite each other match.
      s.Add(Box({at.x - 0.6f, at.y - 0.6f, 1}, {at.x + 0.6f, at.y + 0.6f, 5}), cabins[i % 4]);
    }
    s.Add(Capsule({3, 0, 1}, hub, 0.5f) | Capsule({11, 0, 1}, hub, 0.5f), Grey);
    s.Add(Capsule({3, 0, 5}, hub, 0.5f) | Capsule({11, 0, 5}, hub, 0.5f), Grey);
    s.Add(Box({7, 8, 0}, {7, 9, 6}), DarkGrey);
    s.Add(Box({1, 0, 1}, {13, 0, 5}), DarkGreen);
  }, std::nullopt, 60});
}

}  // namespace Content
