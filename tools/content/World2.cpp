// World 2: middle-sized objects, about 7 to 12 cells on the longest side.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

// Mirror positions ending in .5 fall between two cells and suit an even width; whole ones run
// through a middle cell.
void AddWorld2(std::vector<StageRecipe>& out) {
  out.push_back({2, "Car", {11, 6, 6}, [](Sculpture& s) {
    s.Add(Box({0, 1, 1}, {10, 2, 4}), Red);
    s.Add(Box({3, 3, 1}, {7, 4, 4}), Red);
    // Leaving out x 5 keeps a red pillar between the front and rear windows.
    s.Paint(Box({3, 4, 1}, {7, 4, 4}) - Box({5, 4, 1}, {5, 4, 4}), SkyBlue);
    const Shape wheel = Cylinder(Along::Z, {2, 1, 0}, 1.1f, 0, 0);
    // A radius of 1.1 gives a plus of five cells. The mirrors copy it from x 2 to x 8 and from z 0
    // to z 5, just outside the body at z 1 to 4.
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
    // The box spans the full depth, but the body is narrow here: only z 1 and 2 are filled, so
    // Paint colours just those.
    s.Paint(Box({1, 4, 0}, {1, 4, 3}), Black);
    // Stops at y 1 and y 5, so the fins at y 0 and y 6 stay yellow.
    s.Paint(Box({4, 1, 0}, {4, 5, 3}), White);
  }});

  out.push_back({2, "Boat", {11, 9, 5}, [](Sculpture& s) {
    s.Add(Box({2, 0, 1}, {8, 0, 3}) | Box({1, 1, 0}, {9, 1, 4}) | Box({0, 2, 0}, {10, 2, 4}), Brown);
    // Hollows only the top layer, leaving a rim one cell wide and the layer at y 1 as the floor.
    s.Cut(Box({1, 2, 1}, {9, 2, 3}));
    // Must follow the cut, which would otherwise remove the mast at y 2.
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
    // The spheres curve away between them, so only y 4 and y 6 at z 1 are filled and turn black,
    // as two separate buttons.
    s.Paint(Box({3, 4, 0}, {3, 6, 1}), Black);
    s.Paint(Box({0, 7, 0}, {6, 7, 6}), Red);
  }});

  out.push_back({2, "Apple", {7, 8, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({3, 3, 3}, {3.3f, 3.1f, 3.3f}), Red);
    s.Cut(Box({3, 6, 3}, {3, 6, 3}));
    s.Add(Box({3, 6, 3}, {3, 7, 3}), Brown);
    s.Add(Box({4, 7, 3}, {5, 7, 3}), Green);
  }});

  out.push_back({2, "Rocket", {7, 12, 7}, [](Sculpture& s) {
    s.Add(Cylinder(Along::Y, {3, 0, 3}, 1.9f, 1, 8), White);
    // Starts with the hull's radius of 1.9, so the nose sits flush on it, then narrows to one cell
    // at y 11.
    s.Add(Cone(Along::Y, {3, 0, 3}, 1.9f, 0.4f, 9, 11), Red);
    const Shape fin = Box({0, 0, 3}, {1, 3, 3}) - Box({0, 3, 3}, {0, 3, 3});
    // The subtraction trims the fins before they are added. Calling Cut on the sculpture instead
    // would also bore through the hull at y 3.
    s.Add(fin.WithMirror(Along::X, 3) | (Box({3, 0, 0}, {3, 3, 1}).WithMirror(Along::Z, 3) - Box({3, 3, 0}, {3, 3, 6})), Red);
    s.Paint(Box({3, 6, 0}, {3, 7, 1}) | Box({0, 6, 3}, {1, 7, 3}), SkyBlue);
    s.Add(Box({3, 0, 3}, {3, 0, 3}), Orange);
  }});

  out.push_back({2, "Cat", {8, 9, 7}, [](Sculpture& s) {
    s.Add(Ellipsoid({3.5f, 2, 3.5f}, {2.6f, 2.4f, 2.3f}) & Above(Along::Y, 0), Orange);
    s.Add(Sphere({3.5f, 5.3f, 2.8f}, 2.0f), Orange);
    // At y 8 the radius is 0.2, exactly the distance from z 2.8 to cell z 3, so the tip of each
    // ear depends on the tolerance in Cone.
    s.Add(Cone(Along::Y, {2, 0, 2.8f}, 0.9f, 0.2f, 7, 8).WithMirror(Along::X, 3.5f), Orange);
    s.Add(Capsule({6, 0.5f, 5}, {7, 3, 6}, 0.6f), Orange);
    s.Paint(Box({2, 5, 0}, {2, 5, 1}) | Box({5, 5, 0}, {5, 5, 1}), Green);
    s.Paint(Box({3, 4, 0}, {4, 4, 1}), Pink);
    s.Paint(Box({0, 0, 0}, {7, 1, 2}) & Ellipsoid({3.5f, 1, 1.2f}, {1.6f, 1.2f, 1.5f}), White);
  }});

  out.push_back({2, "Umbrella", {9, 10, 9}, [](Sculpture& s) {
    const vec3 c{4, 5, 4};
    // The difference leaves a hollow shell, and the cut at 5.5 keeps the layers from y 6 up.
    s.Add((Sphere(c, 4.4f) - Sphere(c, 3.3f)) & Above(Along::Y, 5.5f), Purple);
    // Each pair of half spaces meets in a wedge: the first keeps dz >= |dx|, the second dz <=
    // -|dx|. Front and back quarters turn yellow and the sides stay purple.
    s.Paint((Behind(c, {1, 0, -1}) & Behind(c, {-1, 0, -1})) | (Behind(c, {-1, 0, 1}) & Behind(c, {1, 0, 1})), Yellow);
    // Added after the paint because the shaft lies in both wedges and would turn yellow at y 9.
    s.Add(Box({4, 1, 4}, {4, 9, 4}), DarkBrown);
    s.Add(Box({3, 0, 4}, {3, 0, 4}) | Box({2, 1, 4}, {2, 1, 4}), DarkBrown);
  }});
}

}  // namespace Content
