// A small solid-modelling language for the shipped objects: primitives that say whether a point
// lies inside them, combined by union, difference and intersection. Coordinates are in cells
// with the centre of cell (x, y, z) at (x, y, z), so Box({0, 0, 0}, {2, 0, 0}) is three cells.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Content {

using glm::vec3;

enum class Along { X = 0, Y = 1, Z = 2 };

class Shape {
 public:
  using Test = std::function<bool(vec3)>;
  explicit Shape(Test inside) : inside_(std::make_shared<Test>(std::move(inside))) {}

  bool Contains(vec3 p) const { return (*inside_)(p); }

  friend Shape operator|(const Shape& a, const Shape& b);  // either
  friend Shape operator-(const Shape& a, const Shape& b);  // a without b
  friend Shape operator&(const Shape& a, const Shape& b);  // both

  Shape Moved(vec3 offset) const;
  // Mirrored across the plane `axis` = `at`, joined with the original: for left-right pairs.
  Shape WithMirror(Along axis, float at) const;

 private:
  std::shared_ptr<const Test> inside_;
};

// Every cell whose centre lies in [lo, hi] on all three axes.
Shape Box(vec3 lo, vec3 hi);
Shape Sphere(vec3 centre, float radius);
Shape Ellipsoid(vec3 centre, vec3 radii);
// A round bar along `axis` from `from` to `to` (coordinates on that axis, inclusive) through
// `centre` (its coordinate on that axis is ignored); radii on the other two axes in order.
Shape Cylinder(Along axis, vec3 centre, float radius, float from, float to);
Shape EllipticCylinder(Along axis, vec3 centre, glm::vec2 radii, float from, float to);
// Like a cylinder whose radius goes from `radiusFrom` at `from` to `radiusTo` at `to`.
Shape Cone(Along axis, vec3 centre, float radiusFrom, float radiusTo, float from, float to);
// A ring around `axis` through `centre`: `major` from the axis to the tube's middle, `minor` the
// tube's radius.
Shape Torus(Along axis, vec3 centre, float major, float minor);
// A straight round bar between two points (arms, masts, handles).
Shape Capsule(vec3 a, vec3 b, float radius);
// Half of space: points whose `axis` coordinate is at least (or at most) `at`.
Shape Above(Along axis, float at);
Shape Below(Along axis, float at);
// Half of space behind a plane through `point`: the side `normal` points away from (roofs,
// wedges, bevels).
Shape Behind(vec3 point, vec3 normal);
// A picture seen from the front, extruded along z from `from` to `to`: rows top to bottom,
// any character but ' ' and '.' is filled; the bottom row's first character is cell (x0, y0).
Shape Picture(const std::vector<std::string>& rows, int x0, int y0, float from, float to);

}  // namespace Content
