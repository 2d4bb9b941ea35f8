// World 3: large objects, up to the full 20 x 20 x 20 grid.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

// Many details here rely on order: a colour laid over a whole region comes before the parts that
// must not receive it.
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
    // Has to follow the blue panel, which covers this cell too.
    s.Paint(Box({5, 7, 1}, {5, 7, 1}), Yellow);
  }});

  out.push_back({3, "Castle", {12, 10, 12}, [](Sculpture& s) {
    const Shape wall = Box({1, 0, 1}, {10, 4, 1}) | Box({1, 0, 10}, {10, 4, 10}) | Box({1, 0, 1}, {1, 4, 10}) |
                       Box({10, 0, 1}, {10, 4, 10});
    // The parity of x + z fills every second cell along each side; the intersection with the four
    // edges below keeps the pattern off the inner area.
    const Shape merlons = Box({1, 5, 1}, {10, 5, 10}) & Shape([](vec3 p) {
                            return (static_cast<int>(p.x + p.z) % 2) == 0;
                          });
    s.Add(wall | (merlons & (Box({1, 5, 1}, {10, 5, 1}) | Box({1, 5, 10}, {10, 5, 10}) |
                             Box({1, 5, 1}, {1, 5, 10}) | Box({10, 5, 1}, {10, 5, 10}))),
          Stone);
    // Centred between cells, a radius of 1.6 gives a 4 x 4 tower without corners. The mirrors at
    // 5.5 place copies at x and z 8 to 11, over the wall corners.
    const Shape tower = Cylinder(Along::Y, {1.5f, 0, 1.5f}, 1.6f, 0, 6);
    s.Add(tower.WithMirror(Along::X, 5.5f).WithMirror(Along::Z, 5.5f), Grey);
    const Shape roof = Cone(Along::Y, {1.5f, 0, 1.5f}, 1.6f, 0.3f, 7, 9);
    s.Add(roof.WithMirror(Along::X, 5.5f).WithMirror(Along::Z, 5.5f), Red);
    // The opening is cut through the wall at z 1 and the door stands at z 2, one cell behind it.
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
    // The tower tapers, so the boxes reach inwards until they meet its surface: z 1 for the door,
    // z 2 for the window at y 8.
    s.Paint(Box({4, 0, 0}, {4, 1, 1}) | Box({4, 8, 0}, {4, 8, 2}), Navy);
  }});

  out.push_back({3, "Turtle", {13, 7, 10}, [](Sculpture& s) {
    s.Add(Ellipsoid({5.5f, 1.5f, 4.5f}, {4.6f, 3.6f, 3.9f}) & Above(Along::Y, 1), Green);
    // Halving the integer coordinates groups cells into 2 x 2 blocks, so the pattern is a coarse
    // checkerboard. The head comes later because parts of it rise above y 3: (12, 3, 4) would
    // otherwise turn dark green.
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
    s.Add(Ellipsoid(c, {4.6f, 3.6f, 4.6f}) & Above(Along::Y, 0), SkyBlue);
    s.Add(Cylinder(Along::Y, c, 2.4f, 7, 7) | Box({7, 8, 4}, {7, 9, 5}), SkyBlue);
    // Painted before the spout and handle exist, since both cross y 3 and would pick up the white
    // band.
    s.Paint(Box({0, 3, 0}, {14, 3, 9}), White);
    s.Add(Capsule({10.5f, 2.5f, 4.5f}, {13.5f, 6.2f, 4.5f}, 0.85f), SkyBlue);
    // Only the outer part of the ring is kept. Without the limit at x 3 it would run into the body
    // and turn white band cells such as (4, 3, 4) back to blue.
    s.Add(Torus(Along::Z, {2.4f, 4, 4.5f}, 2.3f, 0.95f) & Below(Along::X, 3), SkyBlue);
  }});

  out.push_back({3, "Elephant", {15, 11, 9}, [](Sculpture& s) {
    s.Add(Ellipsoid({6, 5.2f, 4}, {4.6f, 3.0f, 3.4f}), Grey);
    // Centred at x 3.5, the leg is two cells wide in x and three in z; the mirrors produce the
    // other three.
    const Shape leg = Cylinder(Along::Y, {3.5f, 0, 2}, 1.2f, 0, 3);
    s.Add(leg.WithMirror(Along::X, 6).WithMirror(Along::Z, 4), Grey);
    s.Add(Sphere({11, 6.6f, 4}, 2.4f), Grey);
    // The two bars share an end point, so the trunk bends there without a gap and continues
    // thinner.
    s.Add(Capsule({12.8f, 6, 4}, {13.6f, 3, 4}, 0.8f) | Capsule({13.6f, 3, 4}, {14, 1, 4}, 0.6f), Grey);
    s.Add(Ellipsoid({9.8f, 7, 1}, {0.7f, 2.2f, 1.6f}).WithMirror(Along::Z, 4), Pink);
    s.Add(Box({1, 4, 4}, {1, 5, 4}) | Box({0, 3, 4}, {0, 3, 4}), Grey);
    s.Paint(Box({12, 8, 2}, {12, 8, 2}) | Box({12, 8, 6}, {12, 8, 6}), Black);
    s.Add(Box({13, 5, 2}, {13, 5, 2}) | Box({13, 5, 6}, {13, 5, 6}), White);
  }});

  out.push_back({3, "Windmill", {11, 16, 9}, [](Sculpture& s) {
    // The tower sits towards the back: 5 - 3.3 is 1.7, so its front starts at z 2 and leaves z 0
    // and 1 free for the sails.
    const vec3 c{5, 0, 5};
    s.Add(Cone(Along::Y, c, 3.3f, 2.0f, 0, 9), Sand);
    s.Add(Cone(Along::Y, c, 2.4f, 0.5f, 10, 12), DarkRed);
    s.Cut(Box({5, 0, 1}, {5, 1, 2}));
    s.Paint((Box({4, 5, 0}, {6, 5, 3}) - Box({5, 5, 0}, {5, 5, 3})) | Box({5, 7, 0}, {5, 7, 3}), SkyBlue);
    s.Add(Box({5, 10, 1}, {5, 10, 2}), DarkBrown);
    s.Add(Capsule({1, 6, 1}, {9, 14, 1}, 0.5f) | Capsule({1, 14, 1}, {9, 6, 1}, 0.5f), White);
    // Repeats the hub at z 1 because both white sails cross at (5, 10, 1) and have just
    // overwritten it.
    s.Add(Box({5, 10, 0}, {5, 10, 1}), DarkBrown);
  }});

  out.push_back({3, "Planet", {20, 20, 20}, [](Sculpture& s) {
    // The exact middle of cells 0 to 19, so the planet is symmetric in the grid.
    const vec3 c{9.5f, 9.5f, 9.5f};
    s.Add(Sphere(c, 6.4f), Sand);
    s.Paint(Box({0, 11, 0}, {19, 12, 19}) | Box({0, 6, 0}, {19, 7, 19}), Orange);
    const vec3 n = glm::normalize(vec3(0.35f, 1, 0.2f));
    // Two planes facing opposite ways enclose a tilted slab 1.4 thick. The normal must have unit
    // length for 0.7 to be a true distance.
    const Shape disc = Behind(c + 0.7f * n, n) & Behind(c - 0.7f * n, -n);
    // The inner radius of 7.9 leaves a gap of 1.5 around the planet's 6.4, so the ring floats
    // free.
    s.Add((Sphere(c, 9.8f) - Sphere(c, 7.9f)) & disc, Stone);
    s.Add(Sphere({16.5f, 16.5f, 4}, 1.6f), Grey);
  }});
}

}  // namespace Content
