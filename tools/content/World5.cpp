// World 5: things of about 12 to 16 cells a side, from a pizza to the Colosseum.
#include "Catalogue.h"

#include <cmath>

namespace Content {

using namespace Colours;

namespace {
constexpr VoxColor Crust{222, 170, 90, 255};
constexpr VoxColor Cheese{250, 220, 110, 255};
constexpr VoxColor Sauce{200, 50, 36, 255};
constexpr VoxColor Frosting{250, 190, 214, 255};
constexpr VoxColor Wrapper{120, 190, 230, 255};
constexpr VoxColor PearGreen{180, 210, 80, 255};
constexpr VoxColor Fur{170, 110, 60, 255};
constexpr VoxColor Muzzle{232, 200, 150, 255};
constexpr VoxColor Wool{246, 246, 238, 255};
constexpr VoxColor Shark{130, 150, 170, 255};
constexpr VoxColor Dolphin{90, 150, 210, 255};
constexpr VoxColor Oak{160, 100, 50, 255};
constexpr VoxColor Glass{190, 230, 250, 255};
constexpr VoxColor Travertine{226, 206, 160, 255};
constexpr VoxColor Ink{50, 50, 60, 255};
constexpr VoxColor Steel{120, 128, 140, 255};
constexpr VoxColor Visor{230, 180, 50, 255};
constexpr VoxColor Hull{120, 70, 36, 255};
constexpr VoxColor Sail{246, 240, 220, 255};
constexpr float PI = 3.14159265f;
}  // namespace

// Appends the recipes in the order written; each lambda sculpts only when it is called. Models
// with an even number of cells on an axis use a centre ending in .5, such as 6.5 for cells 0 to
// 13, so that both halves come out equal.
void AddWorld5(std::vector<StageRecipe>& out) {
  out.push_back({5, "Pizza", {14, 3, 14}, [](Sculpture& s) {
    const vec3 c{6.5f, 0, 6.5f};
    s.Add(Cylinder(Along::Y, c, 6.6f, 0, 1), Crust);
    // The smaller radius leaves a ring of Crust uncovered around the edge.
    s.Paint(Cylinder(Along::Y, c, 5.3f, 1, 1), Cheese);
    s.Add(Cylinder(Along::Y, {4, 0, 4}, 1.2f, 2, 2) | Cylinder(Along::Y, {9, 0, 5}, 1.2f, 2, 2) |
              Cylinder(Along::Y, {6, 0, 9}, 1.2f, 2, 2) | Cylinder(Along::Y, {10, 0, 9.5f}, 0.8f, 2, 2),
          Sauce);
    s.Add(Box({7, 2, 2}, {7, 2, 2}) | Box({3, 2, 8}, {3, 2, 8}) | Box({6, 2, 6}, {6, 2, 6}), Green);
    // Removes one slice: the planes keep points where dx is at least 0.35 dz and dz at least 0.35
    // dx, a wedge of about 51 degrees towards high x and z. It runs last so that base and toppings
    // are cut together.
    s.Cut(Behind(c, {-1, 0, 0.35f}) & Behind(c, {0.35f, 0, -1}) & Below(Along::Y, 3));
  }});

  out.push_back({5, "Cupcake", {11, 12, 11}, [](Sculpture& s) {
    const vec3 c{5, 0, 5};
    s.Add(Cone(Along::Y, c, 3.6f, 4.8f, 0, 5), Wrapper);
    // Vertical pleats, each a third of a radian wide. Adding 20 keeps the value positive, between
    // about 10.6 and 29.4, over the whole circle. The Frosting is added afterwards and stays free
    // of pleats.
    s.Paint(Shape([](vec3 p) { return static_cast<int>(std::floor(std::atan2(p.z - 5, p.x - 5) * 3.0f + 20)) % 2 == 0; }),
            SkyBlue);
    s.Add(Ellipsoid({5, 6.5f, 5}, {4.6f, 1.9f, 4.6f}) | Ellipsoid({5, 8.2f, 5}, {3.2f, 1.8f, 3.2f}) |
              Cone(Along::Y, c, 1.8f, 0.4f, 9, 10),
          Frosting);
    // Scatters sprinkles without random numbers, so the result is the same on each build: (5, 8,
    // 4) gives 25 + 24 + 28 = 77, a multiple of 11. The height limit spares the Wrapper, and the
    // red ball added later stays plain.
    s.Paint(Shape([](vec3 p) { return (static_cast<int>(p.x) * 5 + static_cast<int>(p.y) * 3 + static_cast<int>(p.z) * 7) % 11 == 0; }) &
                Above(Along::Y, 6),
            Yellow);
    s.Add(Sphere({5, 11, 5}, 0.9f), Red);
  }});

  out.push_back({5, "Pear", {11, 15, 11}, [](Sculpture& s) {
    // The cone fills the waist between the two spheres.
    s.Add(Sphere({5, 4.4f, 5}, 4.6f) | Sphere({5, 9, 5}, 3.0f) | Cone(Along::Y, {5, 0, 5}, 4.0f, 2.6f, 5, 9), PearGreen);
    s.Paint(Sphere({3, 4, 8}, 2.2f), Yellow);
    s.Add(Box({5, 12, 5}, {5, 13, 5}) | Box({6, 14, 5}, {6, 14, 5}), DarkBrown);
    s.Add(Ellipsoid({7, 13, 5}, {1.4f, 0.6f, 0.9f}), Green);
  }});

  out.push_back({5, "Teddy", {13, 16, 10}, [](Sculpture& s) {
    // Facing the low z side, which the finished model turns towards the player.
    s.Add(Ellipsoid({6, 5.5f, 4}, {3.6f, 4.2f, 3.4f}), Fur);
    s.Add(Sphere({6, 11.5f, 4}, 3.2f), Fur);
    // Parts at the side are given once and mirrored in x 6, the middle of the 13 columns, so a
    // change to one side carries over to the other.
    s.Add(Sphere({3.4f, 14.2f, 4}, 1.3f).WithMirror(Along::X, 6), Fur);
    s.Add(Capsule({3, 7, 4}, {0.8f, 4.5f, 2.5f}, 1.2f).WithMirror(Along::X, 6), Fur);
    s.Add(Capsule({4, 2, 4}, {3.5f, 1, 1}, 1.4f).WithMirror(Along::X, 6), Fur);
    s.Paint(Ellipsoid({6, 5.5f, 1.5f}, {2.2f, 2.8f, 1.2f}) | Sphere({6, 10.5f, 1}, 1.6f), Muzzle);
    // Added rather than painted: the head starts at z 0.8, so this cell is empty and the nose
    // stands out in front of it.
    s.Add(Box({6, 11, 0}, {6, 11, 0}), Black);
    s.Paint(Box({5, 12.5f, 0.5f}, {5, 12.5f, 1.5f}) | Box({7, 12.5f, 0.5f}, {7, 12.5f, 1.5f}), Black);
  }, std::nullopt, 54});

  out.push_back({5, "Chicken", {12, 13, 10}, [](Sculpture& s) {
    s.Add(Ellipsoid({5, 5.5f, 4.5f}, {4.2f, 3.4f, 3.4f}), White);
    s.Add(Sphere({8.5f, 9, 4.5f}, 2.2f), White);
    s.Add(Cone(Along::X, {0, 7, 4.5f}, 2.0f, 0.6f, 2, 0), White);
    s.Add(Box({8, 11, 4}, {9, 12, 5}), Red);
    s.Add(Box({11, 9, 4}, {11, 9, 5}), Orange);
    s.Add(Box({10, 7, 4}, {10, 7, 5}), Red);
    s.Paint(Box({10, 10, 3}, {10, 10, 3}) | Box({10, 10, 6}, {10, 10, 6}), Black);
    s.Add(Box({4, 0, 3}, {4, 2, 3}) | Box({6, 0, 6}, {6, 2, 6}) | Box({4, 0, 2}, {5, 0, 3}) | Box({6, 0, 6}, {7, 0, 7}), Orange);
    s.Paint(Ellipsoid({4.5f, 5.5f, 1}, {2.5f, 1.8f, 1}).WithMirror(Along::Z, 4.5f), Cream);
  }, std::nullopt, 52});

  out.push_back({5, "Sheep", {14, 11, 10}, [](Sculpture& s) {
    // Six overlapping spheres, three along x and two along z, with the second row 0.6 higher, make
    // an uneven fleece.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) s.Add(Sphere({3.2f + 2.8f * i, 5.5f + 0.6f * j, 3 + 3.4f * j}, 2.8f), Wool);
    s.Add(Sphere({6, 7.5f, 4.7f}, 2.6f), Wool);
    s.Add(Ellipsoid({11.5f, 6.5f, 4.7f}, {1.8f, 2.0f, 1.6f}), Black);
    s.Add(Box({11, 7, 2}, {11, 7, 2}) | Box({11, 7, 7}, {11, 7, 7}), Black);
    s.Paint(Box({12, 7, 4}, {12, 7, 4}) | Box({12, 7, 5}, {12, 7, 5}), White);
    s.Add(Box({3, 0, 2}, {3, 2, 2}).WithMirror(Along::Z, 4.7f).WithMirror(Along::X, 6), Black);
  }, Pink});

  out.push_back({5, "Crab", {16, 9, 12}, [](Sculpture& s) {
    s.Add(Ellipsoid({7.5f, 3, 6}, {4.2f, 2.0f, 3.4f}), Red);
    // Two legs per side. Each is two capsules that share the knee at x 2.5, so the joint has no
    // gap, and the mirror supplies the other side.
    for (int i = 0; i < 2; ++i) {
      const float z = 4.6f + 3.0f * i;
      s.Add((Capsule({7.5f, 2.5f, z}, {2.5f, 2.5f, z - 1}, 0.8f) | Capsule({2.5f, 2.5f, z - 1}, {1, 0, z - 1.5f}, 0.7f))
                .WithMirror(Along::X, 7.5f),
            DarkRed);
    }
    s.Add(Capsule({6, 4, 2.5f}, {4, 5, 0.8f}, 0.6f).WithMirror(Along::X, 7.5f), Red);
    // The notch is subtracted before mirroring, so both claws receive it.
    s.Add((Sphere({3, 5.8f, 0.8f}, 1.5f) - Box({1, 6, 0}, {3, 6, 0})).WithMirror(Along::X, 7.5f), Red);
    s.Add(Box({6, 5, 4}, {6, 6, 4}) | Box({9, 5, 4}, {9, 6, 4}), DarkRed);
    s.Paint(Box({6, 6, 4}, {6, 6, 4}) | Box({9, 6, 4}, {9, 6, 4}), Black);
    s.Paint(Box({0, 0, 0}, {15, 1.5f, 11}) & Ellipsoid({7.5f, 3, 6}, {4.2f, 2.0f, 3.4f}), Orange);
  }, std::nullopt, 53});

  out.push_back({5, "Butterfly", {16, 13, 5}, [](Sculpture& s) {
    s.Add(Ellipsoid({4.5f, 8.5f, 2}, {3.8f, 3.6f, 1.1f}).WithMirror(Along::X, 7.5f), Orange);
    s.Add(Ellipsoid({5, 3.5f, 2}, {2.8f, 2.6f, 1.1f}).WithMirror(Along::X, 7.5f), Orange);
    // The border is what remains between the wing outline and a smaller ellipsoid. The smaller one
    // is shifted towards the body, so the black is thicker at the outer edge, about 1.3 cells
    // against 0.7. A z radius of 2 takes the colour through the full thickness of the wing.
    s.Paint((Ellipsoid({4.5f, 8.5f, 2}, {3.8f, 3.6f, 2}) - Ellipsoid({4.8f, 8.5f, 2}, {2.8f, 2.6f, 2})).WithMirror(Along::X, 7.5f),
            Black);
    s.Paint(Sphere({3.5f, 9.5f, 2}, 0.9f).WithMirror(Along::X, 7.5f) | Sphere({4.5f, 3, 2}, 0.8f).WithMirror(Along::X, 7.5f), White);
    s.Add(Capsule({7.5f, 1, 2}, {7.5f, 10, 2}, 0.7f), Ink);
    s.Add(Capsule({7.5f, 10, 2}, {5.5f, 12, 2}, 0.4f).WithMirror(Along::X, 7.5f), Ink);
  }});

  out.push_back({5, "Shark", {16, 10, 9}, [](Sculpture& s) {
    s.Add(Ellipsoid({7.5f, 4, 4}, {6.5f, 2.3f, 2.6f}), Shark);
    s.Add(Behind({7, 4, 0}, {-1, 0.7f, 0}) & Behind({9, 6, 0}, {1, 0.3f, 0}) & Box({5, 5, 3.5f}, {10, 9, 4.5f}), Shark);
    s.Add(Behind({1, 4, 0}, {-1, 0.9f, 0}) & Behind({1, 4, 0}, {-1, -0.9f, 0}) & Box({0, 0, 3.5f}, {2, 8, 4.5f}), Shark);
    s.Add(Capsule({8, 2.5f, 2}, {6, 1, -0.5f}, 0.7f).WithMirror(Along::Z, 4), Shark);
    // Colours by height across everything built so far, so the low parts of the side fins turn
    // white with the belly.
    s.Paint(Below(Along::Y, 2.8f), White);
    s.Paint(Box({12, 4.5f, 2}, {12, 4.5f, 2}) | Box({12, 4.5f, 6}, {12, 4.5f, 6}), Black);
    s.Paint(Box({10, 3, 0}, {10, 4, 8}) & Above(Along::Y, 3), DarkGrey);
  }});

  out.push_back({5, "Dolphin", {16, 11, 7}, [](Sculpture& s) {
    s.Add(Capsule({3, 5, 3}, {10, 6, 3}, 2.2f) | Capsule({10, 6, 3}, {13, 5.5f, 3}, 1.5f), Dolphin);
    s.Add(Capsule({13, 5.5f, 3}, {15, 5, 3}, 0.6f), Dolphin);
    s.Add(Capsule({3, 5, 3}, {0.6f, 7.5f, 3}, 1.0f), Dolphin);
    // Subtracting the middle cell of the last column notches the tail.
    s.Add(Box({0, 8, 1}, {1, 9, 5}) - Box({0, 9, 3}, {0, 9, 3}), Dolphin);
    s.Add(Capsule({7, 8, 3}, {5.5f, 10, 3}, 0.7f), Dolphin);
    s.Add(Capsule({9, 4, 3}, {8, 2, 0.4f}, 0.6f).WithMirror(Along::Z, 3), Dolphin);
    // Starting at x 3 leaves the rounded rear end of the body blue.
    s.Paint(Below(Along::Y, 4.2f) & Box({3, 0, 0}, {14, 10, 6}), White);
    s.Paint(Box({12, 6, 1}, {12, 6, 1}) | Box({12, 6, 5}, {12, 6, 5}), Black);
  }});

  out.push_back({5, "Tulip", {11, 16, 9}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {5, 0, 4}, 0.6f, 0, 10), Green);
    s.Add(Ellipsoid({3, 4, 4}, {1.0f, 3.4f, 1.5f}) | Ellipsoid({7.2f, 6, 4}, {1.0f, 3.2f, 1.5f}), DarkGreen);
    // Without the height limit the sphere would rise to 15.2 and swallow the petal tips, which the
    // four cones below form between 13 and 15.
    s.Add(Sphere({5, 12, 4}, 3.2f) & Below(Along::Y, 13), Red);
    s.Add((Cone(Along::Y, {3.6f, 0, 4}, 1.3f, 0.2f, 13, 15) | Cone(Along::Y, {6.4f, 0, 4}, 1.3f, 0.2f, 13, 15) |
           Cone(Along::Y, {5, 0, 5.4f}, 1.3f, 0.2f, 13, 15) | Cone(Along::Y, {5, 0, 2.6f}, 1.3f, 0.2f, 13, 15)),
          Red);
    s.Paint(Box({0, 9, 0}, {10, 10, 8}), Pink);
    s.Add(Cylinder(Along::Y, {5, 0, 4}, 2.0f, 0, 0), DarkBrown);
  }, std::nullopt, 55});

  out.push_back({5, "Hourglass", {11, 16, 11}, [](Sculpture& s) {
    const vec3 c{5, 0, 5};
    s.Add(Box({0, 0, 0}, {10, 0, 10}) | Box({0, 15, 0}, {10, 15, 10}), Oak);
    // Both cones taper to radius 0.7 at y 7.5, where they meet in a neck.
    s.Add(Cone(Along::Y, c, 4.0f, 0.7f, 1, 7.5f) | Cone(Along::Y, c, 0.7f, 4.0f, 7.5f, 14), Glass);
    // The glass is solid, so the sand is painted into it. The upper part nearly fills the glass,
    // 2.4 against about 2.5 at y 11, while the lower part narrows to 1.0 at y 4 and forms a heap.
    s.Paint(Cone(Along::Y, c, 4.0f, 1.0f, 1, 4) | Cone(Along::Y, c, 0.9f, 2.4f, 8, 11), Sand);
  }});

  out.push_back({5, "Skyscraper", {11, 17, 11}, [](Sculpture& s) {
    s.Add(Box({0, 0, 0}, {10, 7, 10}), Steel);
    s.Add(Box({1, 8, 1}, {9, 11, 9}), Steel);
    s.Add(Box({2, 12, 2}, {8, 13, 8}), Steel);
    s.Add(Box({4, 14, 4}, {6, 14, 6}) | Box({5, 15, 5}, {5, 16, 5}), Grey);
    // Windows sit on odd floors where x + z is even. The box leaves out layer 0 and the mast above
    // 13.
    s.Paint(Shape([](vec3 p) { return static_cast<int>(p.y) % 2 == 1 && (static_cast<int>(p.x) + static_cast<int>(p.z)) % 2 == 0; }) &
                Box({0, 1, 0}, {10, 13, 10}),
            SkyBlue);
    // One cell deep, so it makes an entrance in the front wall without hollowing the ground floor.
    s.Cut(Box({4, 0, 0}, {6, 1, 0}));
    s.Paint(Box({5, 16, 5}, {5, 16, 5}), Red);
  }});

  out.push_back({5, "Anvil", {15, 10, 8}, [](Sculpture& s) {
    // The strings are read from the top down, each character being one column. The nine rows
    // occupy y 1 to 9, above the base on layer 0, and the shape is repeated over z 2 to 5. Keep
    // the rows equally long when editing.
    s.Add(Picture({"...XXXXXXXXXXXX",
                   "XXXXXXXXXXXXXXX",
                   "..XXXXXXXXXXXX.",
                   "....XXXXXXXXX..",
                   ".......XXXX....",
                   ".......XXXX....",
                   "......XXXXXX...",
                   ".....XXXXXXXX..",
                   "....XXXXXXXXXX."},
                  0, 1, 2, 5),
          DarkGrey);
    s.Paint(Box({0, 9, 0}, {14, 9, 7}), Grey);
    s.Add(Box({2, 0, 1}, {14, 0, 6}), Brown);
  }});

  out.push_back({5, "Three", {10, 14, 4}, [](Sculpture& s) {
    // Twelve rows placed at y 1 to 12 and two cells deep, at z 1 and 2, which leaves layer 0 for
    // the plinth.
    s.Add(Picture({".XXXXXXX.",
                   "XXXXXXXXX",
                   "XX.....XX",
                   "......XXX",
                   ".....XXX.",
                   "...XXXX..",
                   "...XXXXX.",
                   "......XXX",
                   ".......XX",
                   "XX.....XX",
                   "XXXXXXXXX",
                   ".XXXXXXX."},
                  0, 1, 1, 2),
          Blue);
    s.Add(Box({1, 0, 0}, {8, 0, 3}), Navy);
    // Limited to z 1, so just the front of the two top rows gets the highlight.
    s.Paint(Box({0, 11, 1}, {8, 12, 1}), SkyBlue);
  }});

  out.push_back({5, "TopHat", {13, 12, 13}, [](Sculpture& s) {
    const vec3 c{6, 0, 6};
    s.Add(EllipticCylinder(Along::Y, c, {6.3f, 5.6f}, 0, 0), Black);
    // The subtraction touches layer 11 alone, giving the crown a dip one cell deep; below that it
    // is solid.
    s.Add(EllipticCylinder(Along::Y, c, {4.0f, 3.5f}, 1, 11) - EllipticCylinder(Along::Y, c, {3.0f, 2.5f}, 11, 11), Black);
    s.Paint(Box({0, 1, 0}, {12, 2, 12}), Red);
    s.Add(Box({9, 2, 6}, {10, 3, 6}), White);
  }});

  out.push_back({5, "Eight", {12, 19, 6}, [](Sculpture& s) {
    // The hole runs from z 0 to 5, past both faces of the ring at 1 and 4, so it opens right
    // through. The two rings touch at y 9.2.
    s.Add(EllipticCylinder(Along::Z, {5.5f, 4.6f, 0}, {5.4f, 4.6f}, 1, 4) - EllipticCylinder(Along::Z, {5.5f, 4.6f, 0}, {2.6f, 2.0f}, 0, 5),
          Purple);
    s.Add(EllipticCylinder(Along::Z, {5.5f, 13.6f, 0}, {4.6f, 4.4f}, 1, 4) - EllipticCylinder(Along::Z, {5.5f, 13.6f, 0}, {2.0f, 1.8f}, 0, 5),
          Purple);
    s.Paint(Below(Along::Z, 1.5f), Pink);
  }});

  out.push_back({5, "ClockTower", {12, 20, 12}, [](Sculpture& s) {
    s.Add(Box({2, 0, 2}, {9, 13, 9}), Stone);
    s.Add(Box({1, 0, 1}, {10, 1, 10}), Grey);
    // Four planes through one apex form a pyramid with a half-width of 0.55 (19 - y): 2.75 at y
    // 14, which covers cells 3 to 8, and 1.1 at y 17, which covers 5 and 6.
    const Shape roof = Behind({5.5f, 19, 5.5f}, glm::normalize(vec3{1, 0.55f, 0})) & Behind({5.5f, 19, 5.5f}, glm::normalize(vec3{-1, 0.55f, 0})) &
                       Behind({5.5f, 19, 5.5f}, glm::normalize(vec3{0, 0.55f, 1})) & Behind({5.5f, 19, 5.5f}, glm::normalize(vec3{0, 0.55f, -1})) &
                       Above(Along::Y, 14);
    s.Add(roof, DarkGreen);
    // Each cylinder passes through the whole tower and sticks out one cell at both ends, as the
    // walls span 2 to 9 and it spans 1 to 10. Two cylinders therefore make four dials.
    const Shape face = Cylinder(Along::Z, {5.5f, 10.5f, 0}, 2.6f, 1, 10) | Cylinder(Along::X, {0, 10.5f, 5.5f}, 2.6f, 1, 10);
    s.Add(face, White);
    // Ten past eleven on every face.
    for (const float z : {1.0f, 10.0f}) s.Paint(Box({5, 11, z}, {5, 12, z}) | Box({6, 10, z}, {7, 10, z}), Black);
    // The hands for the two dials that face along x; they are painted on the outermost layer of
    // each dial, so the dials must exist first.
    for (const float x : {1.0f, 10.0f}) s.Paint(Box({x, 11, 5}, {x, 12, 5}) | Box({x, 10, 6}, {x, 10, 7}), Black);
    s.Add(Box({5, 19, 5}, {6, 19, 6}), Gold);
    // Cuts through the plinth at z 1 and one cell into the wall at z 2.
    s.Cut(Box({4, 0, 1}, {7, 3, 2}));
  }});

  out.push_back({5, "Astronaut", {15, 19, 11}, [](Sculpture& s) {
    s.Add(Box({4, 6, 3}, {10, 12, 7}), White);
    s.Add(Box({4, 0, 3}, {6, 5, 7}) | Box({8, 0, 3}, {10, 5, 7}), White);
    s.Add(Capsule({3, 11, 5}, {1, 6, 5}, 1.3f).WithMirror(Along::X, 7), White);
    s.Add(Sphere({7, 15, 5}, 3.3f), White);
    // Centred on the front of the helmet and only painted, so the visor follows the curve of the
    // sphere.
    s.Paint(Ellipsoid({7, 15, 2}, {2.2f, 1.6f, 1.5f}), Visor);
    s.Add(Box({5, 7, 8}, {9, 12, 10}), Grey);
    s.Paint(Box({5, 9, 2}, {6, 10, 2}) | Box({8, 9, 2}, {9, 9, 2}), Red);
    s.Paint(Box({4, 0, 3}, {10, 1, 7}), DarkGrey);
  }});

  out.push_back({5, "Colosseum", {19, 9, 17}, [](Sculpture& s) {
    const vec3 c{9, 0, 8};
    // An elliptical ring about three cells thick. It is kept as a named shape because both the
    // standing wall and the arches are derived from it.
    const Shape wall = EllipticCylinder(Along::Y, c, {9.2f, 8.2f}, 0, 8) - EllipticCylinder(Along::Y, c, {6.3f, 5.3f}, 0, 8);
    // The north side has fallen to half its height.
    s.Add(wall - (Above(Along::Y, 5) & Behind({0, 0, 9}, {0, 0, -1}) & Behind({0, 0, 0}, {-0.4f, 0, -1})), Travertine);
    s.Cut(wall & Shape([](vec3 p) {
            const int floorY = static_cast<int>(p.y);
            const float a = std::atan2(p.z - 8, p.x - 9);
            // Arches open on rows 1, 4 and 7. The angle is split into 24 sectors and every second
            // one is cut, making 12 openings round the full ellipse. Adding 48 keeps the number
            // positive, from 36 to 60, and being even does not alter which sectors are chosen. At
            // (18, 1, 8) the angle is 0, giving 48, so that cell is removed.
            return (floorY % 3 == 1) && static_cast<int>(std::floor(a * 24 / (2 * PI) + 48)) % 2 == 0;
          }));
    s.Paint(Box({0, 0, 0}, {18, 0, 16}) | Box({0, 3, 0}, {18, 3, 16}) | Box({0, 6, 0}, {18, 6, 16}), Stone);
    // Comes after the arch cut and the bands of Stone, so the arena floor keeps its own colour.
    s.Add(EllipticCylinder(Along::Y, c, {5.0f, 4.0f}, 0, 0), Sand);
  }, std::nullopt, 90});
}

}  // namespace Content
