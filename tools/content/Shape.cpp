// The primitives of the shape language. A small tolerance lets a bound that falls exactly on a
// cell centre include that cell, which is what an author writing whole numbers means.
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace Content {

namespace {

// Added to plain distances in some tests but to squared values in the ellipsoid, elliptic cylinder
// and torus, so the slack is not the same length everywhere.
constexpr float EPS = 1e-4f;

float On(vec3 p, Along axis) { return p[static_cast<int>(axis)]; }

// The two coordinates across an axis, in x, y, z order.
glm::vec2 Across(vec3 p, Along axis) {
  // This order decides which radius is which: around Y, radii.x applies to x and radii.y to z.
  switch (axis) {
    case Along::X: return {p.y, p.z};
    case Along::Y: return {p.x, p.z};
    case Along::Z: return {p.x, p.y};
  }
  return {};
}

}  // namespace

// The operands are captured by value, so the result stays valid after temporaries in an expression
// are gone; the copies share the underlying test.
Shape operator|(const Shape& a, const Shape& b) {
  return Shape([a, b](vec3 p) { return a.Contains(p) || b.Contains(p); });
}

// A boundary cell belongs to b and is removed: x 0 to 3 without x 3 to 3 leaves 0 to 2.
Shape operator-(const Shape& a, const Shape& b) {
  return Shape([a, b](vec3 p) { return a.Contains(p) && !b.Contains(p); });
}

Shape operator&(const Shape& a, const Shape& b) {
  return Shape([a, b](vec3 p) { return a.Contains(p) && b.Contains(p); });
}

Shape Shape::Moved(vec3 offset) const {
  Shape self = *this;
  // The point is moved back instead of the shape: with an offset of 5, x 7 asks the original about
  // x 2.
  return Shape([self, offset](vec3 p) { return self.Contains(p - offset); });
}

Shape Shape::WithMirror(Along axis, float at) const {
  Shape self = *this;
  const int i = static_cast<int>(axis);
  return Shape([self, i, at](vec3 p) {
    vec3 m = p;
    // With `at` 5.5, x 9 looks up x 2. A chained second mirror reflects both halves, giving four
    // copies.
    m[i] = 2.0f * at - p[i];
    return self.Contains(p) || self.Contains(m);
  });
}

// Corners are not sorted, so lo above hi on an axis gives an empty box.
Shape Box(vec3 lo, vec3 hi) {
  return Shape([lo, hi](vec3 p) {
    return glm::all(glm::greaterThanEqual(p, lo - EPS)) && glm::all(glm::lessThanEqual(p, hi + EPS));
  });
}

Shape Sphere(vec3 centre, float radius) { return Ellipsoid(centre, vec3(radius)); }

Shape Ellipsoid(vec3 centre, vec3 radii) {
  return Shape([centre, radii](vec3 p) {
    // Scales the ellipsoid to a unit sphere. With radii of 2.3, offset (2, 1, 0) gives 0.95 and is
    // inside, while (2, 2, 0) gives 1.51 and is outside.
    const vec3 d = (p - centre) / radii;
    return glm::dot(d, d) <= 1.0f + EPS;
  });
}

Shape Cylinder(Along axis, vec3 centre, float radius, float from, float to) {
  return EllipticCylinder(axis, centre, {radius, radius}, from, to);
}

Shape EllipticCylinder(Along axis, vec3 centre, glm::vec2 radii, float from, float to) {
  const float lo = std::min(from, to), hi = std::max(from, to);
  return Shape([=](vec3 p) {
    const float t = On(p, axis);
    if (t < lo - EPS || t > hi + EPS) return false;
    const glm::vec2 d = (Across(p, axis) - Across(centre, axis)) / radii;
    return glm::dot(d, d) <= 1.0f + EPS;
  });
}

Shape Cone(Along axis, vec3 centre, float radiusFrom, float radiusTo, float from, float to) {
  return Shape([=](vec3 p) {
    const float t = On(p, axis);
    const float lo = std::min(from, to), hi = std::max(from, to);
    if (t < lo - EPS || t > hi + EPS) return false;
    // Measured from `from` rather than lo, so radiusFrom stays at its own end when the bounds are
    // reversed. Equal bounds would divide by zero and use radiusFrom instead. Going from 2.3 to
    // 0.5 over 2 to 7, the radius at 4 is 1.58.
    const float f = to == from ? 0.0f : (t - from) / (to - from);
    const float r = radiusFrom + (radiusTo - radiusFrom) * f;
    return glm::length(Across(p, axis) - Across(centre, axis)) <= r + EPS;
  });
}

Shape Torus(Along axis, vec3 centre, float major, float minor) {
  return Shape([=](vec3 p) {
    // Signed distance from the ring's centre line in the ring's plane; together with the height h
    // it reduces the test to a circle.
    const float ring = glm::length(Across(p, axis) - Across(centre, axis)) - major;
    const float h = On(p, axis) - On(centre, axis);
    return ring * ring + h * h <= minor * minor + EPS;
  });
}

Shape Capsule(vec3 a, vec3 b, float radius) {
  return Shape([=](vec3 p) {
    const vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping picks the nearest point of the segment, which rounds the ends. When both points
    // coincide, t is 0 and the result is a sphere.
    const float t = len2 == 0.0f ? 0.0f : std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return glm::length(p - (a + t * ab)) <= radius + EPS;
  });
}

Shape Above(Along axis, float at) {
  return Shape([=](vec3 p) { return On(p, axis) >= at - EPS; });
}

Shape Below(Along axis, float at) {
  return Shape([=](vec3 p) { return On(p, axis) <= at + EPS; });
}

Shape Behind(vec3 point, vec3 normal) {
  // The normal need not have unit length, but the tolerance then scales with it.
  return Shape([=](vec3 p) { return glm::dot(p - point, normal) <= EPS; });
}

Shape Picture(const std::vector<std::string>& rows, int x0, int y0, float from, float to) {
  const float lo = std::min(from, to), hi = std::max(from, to);
  const int height = static_cast<int>(rows.size());
  return Shape([=](vec3 p) {
    if (p.z < lo - EPS || p.z > hi + EPS) return false;
    const int col = static_cast<int>(std::lround(p.x)) - x0;
    // Rows run downwards while y runs up: with five rows and y0 0, y 4 reads row 0 and y 0 reads
    // row 4. Rows may differ in length; a missing tail counts as empty.
    const int row = height - 1 - (static_cast<int>(std::lround(p.y)) - y0);
    if (row < 0 || row >= height || col < 0 || col >= static_cast<int>(rows[row].size())) return false;
    const char c = rows[row][col];
    return c != ' ' && c != '.';
  });
}

}  // namespace Content
