// Points and vectors in the plane and in space, and affine maps of space:
// the arithmetic every layer of dxfprep shares.
#pragma once

#include <cmath>

namespace dxfprep {

struct Vec2 {
  double x = 0;
  double y = 0;
};

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(double s, Vec2 a) {
  return {s * a.x, s * a.y};
}
inline double dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline double cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
inline double length(Vec2 a) {
  return std::hypot(a.x, a.y);
}

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator*(double s, Vec3 a) {
  return {s * a.x, s * a.y, s * a.z};
}
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) {
  return std::hypot(a.x, a.y, a.z);
}
inline Vec3 normalized(Vec3 a) {
  double len = length(a);
  return {a.x / len, a.y / len, a.z / len};
}

// The target is flat: every point ends up as its X and Y.
inline Vec2 flatten(Vec3 a) {
  return {a.x, a.y};
}

// An affine map of space: a 3x3 linear part (columns are the images of the
// unit vectors) and a translation.
struct Affine {
  Vec3 ex{1, 0, 0};
  Vec3 ey{0, 1, 0};
  Vec3 ez{0, 0, 1};
  Vec3 origin{0, 0, 0};
  bool identity = true;  // kept so that untouched entities are copied exactly

  Vec3 linear(Vec3 v) const {
    return identity ? v : v.x * ex + v.y * ey + v.z * ez;
  }
  Vec3 apply(Vec3 p) const {
    return identity ? p : linear(p) + origin;
  }
};

// (outer * inner)(p) = outer(inner(p)).
inline Affine compose(const Affine& outer, const Affine& inner) {
  if (inner.identity) {
    return outer;
  }
  if (outer.identity) {
    return inner;
  }
  Affine result;
  result.ex = outer.linear(inner.ex);
  result.ey = outer.linear(inner.ey);
  result.ez = outer.linear(inner.ez);
  result.origin = outer.apply(inner.origin);
  result.identity = false;
  return result;
}

inline Affine translation(Vec3 offset) {
  Affine result;
  result.origin = offset;
  result.identity = offset.x == 0 && offset.y == 0 && offset.z == 0;
  return result;
}

}  // namespace dxfprep
