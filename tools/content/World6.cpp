// World 6: the largest things, mostly 12 to 20 cells a side, up to a pagoda filling the grid.
#include "Catalogue.h"

#include <cmath>

namespace Content {

using namespace Colours;

namespace {
constexpr VoxColor Brass{220, 180, 70, 255};
constexpr VoxColor Lacquer{200, 30, 36, 255};
constexpr VoxColor Terracotta{196, 96, 58, 255};
constexpr VoxColor Ocean{40, 100, 200, 255};
constexpr VoxColor Land{80, 170, 70, 255};
constexpr VoxColor Brew{120, 220, 80, 255};
constexpr VoxColor Hull{120, 70, 36, 255};
constexpr VoxColor Sail{246, 240, 220, 255};
constexpr VoxColor Marble{236, 232, 222, 255};
constexpr VoxColor Visor{230, 180, 50, 255};
constexpr VoxColor Water{110, 180, 240, 255};
constexpr VoxColor Straw{226, 186, 90, 255};
constexpr VoxColor Ink{50, 50, 60, 255};
constexpr VoxColor Oak{160, 100, 50, 255};
constexpr VoxColor Travertine{226, 206, 160, 255};
constexpr float PI = 3.14159265f;

// A striped pattern around a vertical axis through (cx, cz): `bands` stripes round the circle.
Shape Stripes(float cx, float cz, int bands) {
  // Captures by value because the returned shape is evaluated after this function's arguments are
  // gone.
  return Shape([=](vec3 p) {
    const float a = std::atan2(p.z - cz, p.x - cx);
    // Maps the angle to a band number from 0 to bands and selects the even ones, so half of the
    // bands are painted. With 12 bands, 45 degrees gives 7.5, band 7, which is skipped. The count
    // should be even: an odd one makes the first and last bands both even, and they merge where
    // the circle closes.
    return static_cast<int>(std::floor((a + PI) / (2 * PI) * bands)) % 2 == 0;
  });
}
// A ring of radius `major` around the axis `normal` through `centre`, at any tilt.
Shape TiltedRing(vec3 centre, vec3 normal, float major, float minor) {
  // The dot product below is a distance only for a unit vector, and callers pass normals of other
  // lengths. The normal must not be zero, since that has no direction to normalise.
  const vec3 n = glm::normalize(normal);
  return Shape([=](vec3 p) {
    const vec3 d = p - centre;
    // Height of the point above the ring's plane, measured along the axis.
    const float h = glm::dot(d, n);
    // Removing the height leaves the part of the offset within the plane; its length less the
    // major radius tells how far the point is from the ring's centre line.
    const float ring = glm::length(d - h * n) - major;
    return ring * ring + h * h <= minor * minor;
  });
}

}  // namespace

// Appends the recipes in the order written, each with a lambda that sculpts when called. Layer
// arguments of Cylinder and Cone are absolute positions on the axis, not offsets from the centre
// point, so a centre such as {6, 8, 6} can serve both an ellipsoid and a cylinder at layer 2.
void AddWorld6(std::vector<StageRecipe>& out) {

  out.push_back({6, "Saxophone", {12, 18, 9}, [](Sculpture& s) {
    // Neighbouring capsules share an end point, so the bends are rounded and have no gaps.
    s.Add(Capsule({6, 17, 4}, {6, 4, 4}, 1.3f) | Capsule({6, 4, 4}, {7.5f, 1.5f, 4}, 1.6f) |
              Capsule({7.5f, 1.5f, 4}, {9.5f, 3, 4}, 1.8f),
          Brass);
    // The inner cone starts at y 4, one layer above the outer, leaving a closed bottom in the
    // bell.
    s.Add(Cone(Along::Y, {9.5f, 0, 4}, 1.9f, 3.0f, 3, 7) - Cone(Along::Y, {9.5f, 0, 4}, 1.0f, 2.2f, 4, 7), Brass);
    s.Add(Capsule({6, 17, 4}, {3.5f, 17, 4}, 0.6f) | Box({2, 16, 4}, {3, 16, 4}), DarkGrey);
    for (int i = 0; i < 5; ++i) s.Add(Box({4, 7.0f + 2 * i, 4}, {4, 7.0f + 2 * i, 5}), Gold);
  }});

  out.push_back({6, "Lantern", {13, 17, 13}, [](Sculpture& s) {
    const vec3 c{6, 8, 6};
    s.Add(Ellipsoid(c, {6.2f, 6.0f, 6.2f}) & Box({0, 3, 0}, {12, 13, 12}), Lacquer);
    // Paints 8 of 16 bands. The Gold caps are added afterwards and lie just outside the body, at
    // layers 2 and 14.
    s.Paint(Stripes(6, 6, 16), DarkRed);
    s.Add(Cylinder(Along::Y, c, 3.4f, 2, 2) | Cylinder(Along::Y, c, 3.4f, 14, 14), Gold);
  }});

  out.push_back({6, "Trophy", {15, 18, 15}, [](Sculpture& s) {
    const vec3 c{7, 0, 7};
    s.Add(Box({2, 0, 2}, {12, 2, 12}), DarkBrown);
    s.Add(Cylinder(Along::Y, c, 1.0f, 3, 7) | Cone(Along::Y, c, 3.0f, 1.0f, 3, 4), Gold);
    s.Add(Sphere({7, 13, 7}, 6.2f) & Box({0, 7, 0}, {14, 16, 14}), Gold);
    // Hollows the top two layers of the cup; layer 14 becomes the visible bottom.
    s.Cut(Cylinder(Along::Y, {7, 0, 7}, 4.2f, 15, 16));
    // The ring surrounds the whole cup. Keeping only its outermost columns above y 10 leaves two
    // separate handles.
    s.Add(Torus(Along::Z, {7, 13, 7}, 6.5f, 0.8f) & (Below(Along::X, 1.2f) | Above(Along::X, 12.8f)) & Above(Along::Y, 10), Gold);
    s.Add(Cylinder(Along::Y, {7, 0, 7}, 5.0f, 15, 15) - Cylinder(Along::Y, {7, 0, 7}, 4.0f, 15, 15), Yellow);
    s.Paint(Box({0, 1, 0}, {14, 1, 14}), Gold);
  }});

  out.push_back({6, "Telescope", {18, 16, 11}, [](Sculpture& s) {
    s.Add(Capsule({2, 6, 5}, {16, 14, 5}, 2.0f), White);
    s.Add(Capsule({0.5f, 5, 5}, {2, 6, 5}, 0.9f), DarkGrey);
    // Both bands follow the axis of the tube, with a radius slightly over its 2.0, so they colour
    // its full thickness.
    s.Paint(Capsule({2, 6, 5}, {4.5f, 7.4f, 5}, 2.1f) | Capsule({13, 12.3f, 5}, {16, 14, 5}, 2.1f), Gold);
    s.Add(Capsule({8, 9, 5}, {3, 0, 1}, 0.55f) | Capsule({8, 9, 5}, {13, 0, 1}, 0.55f) | Capsule({8, 9, 5}, {8, 0, 10}, 0.55f),
          DarkBrown);
    s.Add(Sphere({8, 9.4f, 5}, 1.3f), DarkGrey);
  }});

  out.push_back({6, "Fountain", {18, 13, 18}, [](Sculpture& s) {
    const vec3 c{8.5f, 0, 8.5f};
    // Subtracting from layer 1 upwards leaves a floor at 0 and a rim up to 2, and the water then
    // fills layer 1, one below the rim.
    s.Add(Cylinder(Along::Y, c, 8.6f, 0, 2) - Cylinder(Along::Y, c, 7.4f, 1, 2), Stone);
    s.Add(Cylinder(Along::Y, c, 7.4f, 1, 1), Water);
    s.Add(Cylinder(Along::Y, c, 1.2f, 2, 8), Marble);
    // The dish is hollowed with the same cylinder that the water fills next; change the two
    // together.
    s.Add(Cone(Along::Y, c, 1.5f, 4.5f, 7, 9) - Cylinder(Along::Y, c, 3.5f, 9, 9), Marble);
    s.Add(Cylinder(Along::Y, c, 3.5f, 9, 9) | Cylinder(Along::Y, c, 0.8f, 10, 12), Water);
    s.Add(Torus(Along::Y, {8.5f, 5.5f, 8.5f}, 3.4f, 0.5f) & Shape([](vec3 p) { return static_cast<int>(p.x + p.z) % 3 == 0; }), Water);
  }});

  out.push_back({6, "Ufo", {19, 10, 19}, [](Sculpture& s) {
    const vec3 c{9, 4, 9};
    s.Add(Ellipsoid(c, {9.3f, 1.9f, 9.3f}), Grey);
    s.Add(Sphere({9, 5, 9}, 4.3f) & Above(Along::Y, 5), SkyBlue);
    // The ring crossed with 12 bands gives six lights. The dark underside is painted afterwards
    // and takes over the low cells.
    s.Paint(Torus(Along::Y, c, 7.6f, 1.2f) & Stripes(9, 9, 12), Yellow);
    s.Paint(Below(Along::Y, 3), DarkGrey);
    s.Add(Capsule({9, 3, 9}, {4, 0, 4}, 0.5f).WithMirror(Along::X, 9).WithMirror(Along::Z, 9), DarkGrey);
  }});

  out.push_back({6, "Beehive", {15, 16, 15}, [](Sculpture& s) {
    const vec3 c{7, 0, 7};
    for (int i = 0; i < 7; ++i) {
      // The radius follows a quarter ellipse, from 7.2 at the lowest course to about 4.0 at the
      // seventh. The root needs i to be at most 7, so adding courses means changing the 49 as
      // well.
      const float r = 6.6f * std::sqrt(1.0f - (i * i) / 49.0f) + 0.6f;
      // The tubes are 2.5 thick and 2 apart, so neighbouring courses overlap, and the cylinder
      // fills the middle of each.
      s.Add(Torus(Along::Y, {7, 1.0f + 2.0f * i, 7}, std::max(0.1f, r - 1.1f), 1.25f) | Cylinder(Along::Y, c, r - 1.0f, 1.0f + 2 * i, 1.0f + 2 * i + 1),
            i % 2 ? Straw : Gold);
    }
    s.Add(Cylinder(Along::Y, c, 7.2f, 0, 0), DarkBrown);
    s.Cut(EllipticCylinder(Along::Z, {7, 1.5f, 0}, {1.4f, 1.2f}, 0, 3));
    s.Add(Ellipsoid({2.5f, 8, 1.5f}, {0.9f, 0.6f, 0.6f}) | Ellipsoid({12, 11, 2.5f}, {0.9f, 0.6f, 0.6f}), Black);
  }});

  out.push_back({6, "Bonsai", {17, 15, 15}, [](Sculpture& s) {
    s.Add(Box({3, 0, 3}, {13, 2, 11}) - Box({4, 2, 4}, {12, 2, 10}), Terracotta);
    // Uses the same box that was subtracted from the pot, so the soil lies flush with the rim.
    s.Add(Box({4, 2, 4}, {12, 2, 10}), DarkBrown);
    s.Add(Capsule({8, 2, 7}, {7, 6, 7}, 1.1f) | Capsule({7, 6, 7}, {10, 9, 7}, 0.9f) | Capsule({7, 6, 7}, {4, 9, 8}, 0.7f), Brown);
    s.Add(Ellipsoid({11, 10.5f, 7}, {4.5f, 2.0f, 4.0f}) | Ellipsoid({4, 10, 8}, {3.5f, 1.8f, 3.4f}) | Ellipsoid({8, 12.5f, 7}, {3.5f, 1.8f, 3.5f}),
          DarkGreen);
    s.Paint(Above(Along::Y, 11.5f), Green);
  }});

  out.push_back({6, "Globe", {16, 19, 16}, [](Sculpture& s) {
    const vec3 c{7.5f, 10.5f, 7.5f};
    s.Add(Sphere(c, 6.6f), Ocean);
    s.Paint(Shape([c](vec3 p) {
              const vec3 d = p - c;
              // A sum of sine waves stands in for a map and gives the same continents on each
              // build. Cell (8, 11, 1) comes to about 2.0 and becomes Land; (14, 11, 8) comes to
              // about 0.4 and stays Ocean. Raising the threshold shrinks the land.
              const float n = std::sin(d.x * 0.55f + 1.3f) + std::sin(d.y * 0.7f) * 1.1f + std::sin(d.z * 0.6f + d.x * 0.2f);
              return n > 0.7f;
            }),
            Land);
    // Must follow the land, which would otherwise show through the polar caps.
    s.Paint(Above(Along::Y, 16.5f) | Below(Along::Y, 4.5f), White);
    s.Add(Torus(Along::Z, c, 7.8f, 0.5f) & Above(Along::X, 7.5f), Gold);
    s.Add(Cylinder(Along::Y, {7.5f, 0, 7.5f}, 0.8f, 1, 3), Gold);
    s.Add(Cylinder(Along::Y, {7.5f, 0, 7.5f}, 4.0f, 0, 0), DarkBrown);
  }});

  out.push_back({6, "Cauldron", {16, 15, 16}, [](Sculpture& s) {
    const vec3 c{7.5f, 7, 7.5f};
    s.Add((Sphere(c, 7.2f) - Sphere(c, 6.0f)) & Box({0, 2, 0}, {15, 11, 15}), Black);
    // Fills the inside up to layer 10. Its radius of 6.1 slightly overlaps the shell's inner 6.0,
    // which avoids a gap between them.
    s.Add(Sphere(c, 6.1f) & Box({0, 2, 0}, {15, 10, 15}), Black);
    // Replaces the top of the black filling, so the liquid is one layer deep and lies one below
    // the edge at 11.
    s.Add(Cylinder(Along::Y, c, 5.6f, 10, 10), Brew);
    s.Add(Sphere({5, 11.5f, 6}, 1.2f) | Sphere({10, 11.2f, 9}, 0.9f) | Sphere({8, 12.5f, 7}, 0.8f), Brew);
    s.Add(Torus(Along::Y, {7.5f, 11, 7.5f}, 6.1f, 0.8f), DarkGrey);
    s.Add(Box({3, 0, 3}, {4, 2, 4}).WithMirror(Along::X, 7.5f).WithMirror(Along::Z, 7.5f), DarkGrey);
  }});

  out.push_back({6, "Carousel", {19, 18, 19}, [](Sculpture& s) {
    const vec3 c{9, 0, 9};
    s.Add(Cylinder(Along::Y, c, 9.0f, 0, 1), Gold);
    s.Add(Cylinder(Along::Y, c, 1.5f, 2, 12), Red);
    s.Add(Cone(Along::Y, c, 9.2f, 1.0f, 13, 17), Red);
    s.Paint(Stripes(9, 9, 12) & Above(Along::Y, 13), White);
    s.Add(Cylinder(Along::Y, c, 9.0f, 12, 12), Gold);
    // Indexed directly by the loop below, so it needs at least as many entries as the loop has
    // turns.
    static const VoxColor horses[] = {White, Brown, Black, Sand, Grey, Pink};
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * PI * i / 6;
      const vec3 at{9 + 6.5f * std::cos(a), 0, 9 + 6.5f * std::sin(a)};
      s.Add(Cylinder(Along::Y, at, 0.5f, 2, 11), Gold);
      // Odd horses ride one cell higher. For i = 1 the angle is 60 degrees, which puts the body at
      // about (12.3, 6, 14.6). It follows the pole so that the horse's colour wins where they
      // overlap.
      s.Add(Ellipsoid({at.x, 5 + (i % 2), at.z}, {1.6f, 1.0f, 1.6f}) | Sphere({at.x, 7 + (i % 2), at.z}, 0.9f), horses[i]);
    }
  }});

  out.push_back({6, "Balloon", {15, 20, 15}, [](Sculpture& s) {
    const vec3 c{7, 12.5f, 7};
    s.Add(Sphere(c, 6.8f) | Cone(Along::Y, c, 2.0f, 5.6f, 5, 9), Red);
    // Runs before the basket and ropes exist, so only the envelope is striped.
    s.Paint(Stripes(7, 7, 10), Yellow);
    s.Add(Box({5, 0, 5}, {9, 2, 9}) - Box({6, 1, 6}, {8, 2, 8}), Brown);
    s.Add(Box({5, 3, 5}, {5, 4, 5}).WithMirror(Along::X, 7).WithMirror(Along::Z, 7), DarkBrown);
  }});

  out.push_back({6, "Atom", {19, 19, 19}, [](Sculpture& s) {
    const vec3 c{9, 9, 9};
    // The three normals lie 120 degrees apart as seen along z and share a small z part, so the
    // rings cross at different tilts around one centre.
    s.Add(TiltedRing(c, {0, 1, 0.25f}, 7.6f, 0.7f), SkyBlue);
    s.Add(TiltedRing(c, {0.87f, -0.5f, 0.25f}, 7.6f, 0.7f), SkyBlue);
    s.Add(TiltedRing(c, {-0.87f, -0.5f, 0.25f}, 7.6f, 0.7f), SkyBlue);
    s.Add(Sphere({8, 9, 9}, 1.7f) | Sphere({10, 10, 8.5f}, 1.7f), Red);
    s.Add(Sphere({9.5f, 8, 10}, 1.6f) | Sphere({8.5f, 10, 8}, 1.3f), Blue);
    // Each sphere is placed by hand on one ring, so its position has to be worked out again if the
    // normals or the radius change.
    s.Add(Sphere({16.6f, 9, 7.1f}, 1.1f) | Sphere({5.2f, 15.6f, 7.5f}, 1.1f) | Sphere({5.2f, 2.4f, 10.5f}, 1.1f), Yellow);
  }});

  out.push_back({6, "PalmTree", {17, 20, 17}, [](Sculpture& s) {
    s.Add(Capsule({8, 0, 8}, {9.5f, 8, 8.5f}, 1.3f) | Capsule({9.5f, 8, 8.5f}, {8.5f, 15, 8}, 1.1f), Brown);
    // Rings every third layer of the trunk; done before the fronds are added so that they stay
    // plain.
    s.Paint(Shape([](vec3 p) { return static_cast<int>(p.y) % 3 == 0; }), DarkBrown);
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * PI * i / 6 + 0.3f;
      // Each frond climbs to y 17 at mid and droops to this tip, at y 14 for even i and 12.5 for
      // odd.
      const vec3 tip{8.5f + 7.3f * std::cos(a), 12.5f + (i % 2 ? 0.0f : 1.5f), 8 + 7.3f * std::sin(a)};
      const vec3 mid{8.5f + 4.0f * std::cos(a), 17.0f, 8 + 4.0f * std::sin(a)};
      s.Add(Capsule({8.5f, 15.5f, 8}, mid, 0.9f) | Capsule(mid, tip, 0.7f), i % 2 ? Green : DarkGreen);
    }
    s.Add(Sphere({7.8f, 14, 9}, 0.9f) | Sphere({9.4f, 14, 7.4f}, 0.9f), DarkBrown);
    s.Add(Cylinder(Along::Y, {8, 0, 8}, 3.0f, 0, 0), Sand);
  }});

  out.push_back({6, "Snowglobe", {15, 18, 15}, [](Sculpture& s) {
    const vec3 c{7, 10.5f, 7};
    s.Add(Sphere(c, 6.6f), SkyBlue);
    s.Paint(Cone(Along::Y, {7, 0, 7}, 3.2f, 0.3f, 6, 13), DarkGreen);
    s.Paint(Below(Along::Y, 5.5f), White);
    // Scatters flakes by remainder: (7, 10, 5) gives 49 + 30 + 25 = 104, which is 8 times 13. The
    // base is added later and stays free of them.
    s.Paint(Shape([](vec3 p) { return (static_cast<int>(p.x) * 7 + static_cast<int>(p.y) * 3 + static_cast<int>(p.z) * 5) % 13 == 0; }) &
                Above(Along::Y, 6),
            White);
    s.Add(Cone(Along::Y, {7, 0, 7}, 5.2f, 4.0f, 0, 3), DarkBrown);
    s.Paint(Box({0, 1, 0}, {14, 1, 14}), Gold);
  }});

  out.push_back({6, "Pagoda", {20, 20, 20}, [](Sculpture& s) {
    const vec3 c{9.5f, 0, 9.5f};
    for (int tier = 0; tier < 4; ++tier) {
      // Each tier is 1.3 narrower on each side than the one below and starts four layers higher,
      // giving half-widths of 6.0, 4.7, 3.4 and 2.1.
      const float half = 6.0f - 1.3f * tier, y = 4.0f * tier;
      s.Add(Box({9.5f - half, y, 9.5f - half}, {9.5f + half, y + 2, 9.5f + half}), Cream);
      // The eaves curve up at the corners.
      s.Add(Shape([=](vec3 p) {
              const float dx = std::abs(p.x - 9.5f), dz = std::abs(p.z - 9.5f);
              // The lift grows with the square of the distance from the centre: near 0 in the
              // middle, about 1.2 halfway along an edge and about 2.4 at a corner. On the lowest
              // tier the middle of the roof therefore lies on row 3 and its corners on rows 4 and
              // 5.
              const float reach = half + 2.6f, lift = (dx * dx + dz * dz) / (reach * reach) * 1.2f;
              return dx <= reach && dz <= reach && p.y >= y + 3 - 0.5f + lift * 0 && p.y <= y + 3 + lift &&
                     p.y >= y + 2.5f + lift - 0.9f;
            }),
            Lacquer);
    }
    // Two crossing strips mark the middle of all four sides in one step, on the lowest two layers.
    s.Paint(Box({8.5f, 0, 0}, {10.5f, 1, 19}) | Box({0, 0, 8.5f}, {19, 1, 10.5f}), Brown);
    s.Add(Cylinder(Along::Y, c, 0.7f, 16, 19), Gold);
    s.Add(Torus(Along::Y, {9.5f, 17.5f, 9.5f}, 1.2f, 0.4f), Gold);
  }, std::nullopt, 140});

  out.push_back({6, "Broccoli", {13, 14, 13}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {6, 0, 6}, 1.6f, 0, 6), Lime);
    s.Add(Capsule({6, 4, 6}, {3.5f, 7, 6}, 0.9f) | Capsule({6, 4, 6}, {8.5f, 7, 7.5f}, 0.9f) |
              Capsule({6, 4, 6}, {6, 7, 3.5f}, 0.9f),
          Lime);
    s.Add(Sphere({6, 10, 6}, 3.2f) | Sphere({3, 8.5f, 6}, 2.6f) | Sphere({9, 8.5f, 7.5f}, 2.6f) |
              Sphere({6, 8.5f, 3}, 2.6f) | Sphere({7, 9, 9.5f}, 2.3f),
          DarkGreen);
    // Cell (6, 10, 6) gives 6 + 20 + 18 = 44, a multiple of 4, and turns Green. The height limit
    // keeps the stalk below plain.
    s.Paint(Shape([](vec3 p) { return (static_cast<int>(p.x) + static_cast<int>(p.y) * 2 + static_cast<int>(p.z) * 3) % 4 == 0; }) &
                Above(Along::Y, 7),
            Green);
  }});

  out.push_back({6, "Spider", {16, 8, 16}, [](Sculpture& s) {
    const vec3 body{7.5f, 4, 8.5f};
    s.Add(Sphere({7.5f, 4, 5}, 2.0f) | Ellipsoid({7.5f, 4.5f, 9.5f}, {3.3f, 2.8f, 3.5f}), Ink);
    for (int i = 0; i < 4; ++i) {
      const float z = 4.0f + 1.6f * i;
      const float reach = i == 0 || i == 3 ? 6.8f : 7.2f;
      // Runs from -3.9 to 3.9, so the front legs point forwards and the rear legs backwards. The
      // outer pairs also reach less far sideways, 6.8 against 7.2.
      const float spread = (i - 1.5f) * 2.6f;
      // Thigh and shin share the knee at 60 percent of the reach and y 7. For i = 0 the knee is
      // near (3.4, 7, 2.1) and the foot near (0.7, 0, 0.1). Mirroring makes eight legs out of
      // four.
      s.Add((Capsule({7.5f, 4, z}, {7.5f - reach * 0.6f, 7, z + spread * 0.5f}, 0.7f) |
             Capsule({7.5f - reach * 0.6f, 7, z + spread * 0.5f}, {7.5f - reach, 0, z + spread}, 0.7f))
                .WithMirror(Along::X, 7.5f),
            Black);
    }
    s.Paint(Box({6.5f, 6.5f, 9}, {8.5f, 7.5f, 10}), Red);
    s.Paint(Box({6.5f, 4, 3}, {6.5f, 5, 3}) | Box({8.5f, 4, 3}, {8.5f, 5, 3}), Red);
    (void)body;
  }});

  out.push_back({6, "Barrel", {12, 14, 12}, [](Sculpture& s) {
    const vec3 c{5.5f, 6.5f, 5.5f};
    // A slice from a taller ellipsoid gives the bulge: the radius is 6.2 in the middle and about
    // 4.7 at both ends.
    s.Add(Ellipsoid(c, {6.2f, 10, 6.2f}) & Box({0, 0, 0}, {11, 13, 11}), Oak);
    s.Cut(Cylinder(Along::Y, c, 4.0f, 13, 13));
    s.Paint(Box({0, 1, 0}, {11, 1, 11}) | Box({0, 5, 0}, {11, 5, 11}) | Box({0, 8, 0}, {11, 8, 11}) | Box({0, 12, 0}, {11, 12, 11}),
            DarkGrey);
    // Staves are a quarter of a radian wide and every third is darker. The hoop boxes from the
    // previous step are subtracted so the metal stays unbroken; if a hoop moves, change both
    // lists.
    s.Paint(Shape([](vec3 p) { return static_cast<int>(std::floor(std::atan2(p.z - 5.5f, p.x - 5.5f) * 4 + 20)) % 3 == 0; }) -
                (Box({0, 1, 0}, {11, 1, 11}) | Box({0, 5, 0}, {11, 5, 11}) | Box({0, 8, 0}, {11, 8, 11}) | Box({0, 12, 0}, {11, 12, 11})),
            Brown);
  }});

  out.push_back({6, "Galleon", {20, 19, 10}, [](Sculpture& s) {
    s.Add(Ellipsoid({9.5f, 5, 4.5f}, {9.8f, 4.6f, 4.2f}) & Below(Along::Y, 5), Hull);
    s.Add(Box({14, 5, 1}, {18, 7, 8}) & Ellipsoid({9.5f, 5, 4.5f}, {9.8f, 6.6f, 4.6f}), Hull);
    s.Paint(Box({0, 3, 0}, {19, 3, 9}), Gold);
    s.Add(Box({5, 5, 4}, {5, 17, 5}) | Box({11, 5, 4}, {11, 18, 5}), DarkBrown);
    // Intersecting the cone with the single layer z 3 gives a flat sail, wider at the bottom,
    // directly in front of the mast at z 4 and 5.
    s.Add(Cone(Along::Y, {5, 0, 4.5f}, 4.4f, 3.0f, 8, 15) & Box({0, 8, 3}, {19, 15, 3}), Sail);
    s.Add(Cone(Along::Y, {11, 0, 4.5f}, 5.0f, 3.4f, 8, 16) & Box({0, 8, 3}, {19, 16, 3}), Sail);
    s.Add(Box({11, 17, 4}, {13, 18, 4}) | Box({5, 16, 4}, {6, 17, 4}), Red);
    s.Add(Capsule({18, 6, 4.5f}, {19, 9, 4.5f}, 0.5f), DarkBrown);
    // Rigging from the mast tops down to bow and stern.
    s.Add(Capsule({5, 17, 4.5f}, {0.5f, 5.5f, 4.5f}, 0.45f) | Capsule({11, 18, 4.5f}, {19, 8.5f, 4.5f}, 0.45f) |
              Capsule({5, 17, 4.5f}, {11, 18, 4.5f}, 0.4f),
          DarkBrown);
  }});
}

}  // namespace Content
