/*
 * Tells whether two paths share a point by trying pairs of their segments and stopping at the
 * first pair that meets. Boxes rule out distant pairs; the rest go to a test chosen by whether
 * each segment is a line or an arc. The arc tests mostly find points on the full circle first,
 * then keep those on the arc's side of its chord. A path wholly inside another meets nothing here,
 * so findNesting also asks insidePath.
 */
#include "ordering/path_crossing.h"

#include <cmath>
#include <vector>

namespace dxfprep {
namespace {

// Positive where c lies left of the line from a to b, zero on it: (0,0), (4,0), (1,2) gives 8.
double orientation(Vec2 a, Vec2 b, Vec2 c) {
  return cross(b - a, c - a);
}

// For a point known to lie on the line through a and b.
bool withinEnds(Vec2 a, Vec2 b, Vec2 p) {
  return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
         p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

bool linesMeet(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
  double d1 = orientation(b1, b2, a1);
  double d2 = orientation(b1, b2, a2);
  double d3 = orientation(a1, a2, b1);
  double d4 = orientation(a1, a2, b2);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
      ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return true;
  }
  // A zero only puts an end on the other's endless line, so withinEnds must confirm it.
  // Overlapping lines, with all four values zero, are caught here too.
  return (d1 == 0 && withinEnds(b1, b2, a1)) ||
         (d2 == 0 && withinEnds(b1, b2, a2)) ||
         (d3 == 0 && withinEnds(a1, a2, b1)) ||
         (d4 == 0 && withinEnds(a1, a2, b2));
}

bool lineMeetsArc(Vec2 a, Vec2 b, const Segment& arc) {
  Circle circle = circleOf(arc);
  Vec2 direction = b - a;
  Vec2 offset = a - circle.centre;
  // Solves |offset + t * direction| = radius for t. From (-2,0) to (2,0) across the unit circle at
  // the origin, the coefficients 16, -16, 3 give t = 0.25 and 0.75.
  double qa = dot(direction, direction);
  double qb = 2 * dot(offset, direction);
  double qc = dot(offset, offset) - circle.radius * circle.radius;
  if (qa == 0) {
    return false;  // a line of no length crosses nothing
  }
  double discriminant = qb * qb - 4 * qa * qc;
  if (discriminant < 0) {
    return false;
  }
  double root = std::sqrt(discriminant);
  for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
    if (t >= 0 && t <= 1 && onArcSide(arc, a + t * direction)) {
      return true;
    }
  }
  return false;
}

bool arcsMeet(const Segment& s, const Segment& t) {
  Circle c1 = circleOf(s);
  Circle c2 = circleOf(t);
  Vec2 between = c2.centre - c1.centre;
  double d = length(between);
  if (d == 0) {
    // On one circle the arcs meet where one holds an end of the other.
    return c1.radius == c2.radius &&
           (onArcSide(s, t.from) || onArcSide(s, t.to) ||
            onArcSide(t, s.from) || onArcSide(t, s.to));
  }
  if (d > c1.radius + c2.radius || d < std::fabs(c1.radius - c2.radius)) {
    return false;
  }
  // Radii 5 and 5 with centres 6 apart give along 3 and across 4.
  double along =
      (c1.radius * c1.radius - c2.radius * c2.radius + d * d) / (2 * d);
  // Rounding can take the difference just below zero where circles touch; the clamp keeps the root
  // a number.
  double across =
      std::sqrt(std::max(0.0, c1.radius * c1.radius - along * along));
  Vec2 foot = c1.centre + (along / d) * between;
  Vec2 normal{-between.y / d, between.x / d};
  for (Vec2 p : {foot + across * normal, foot - across * normal}) {
    if (onArcSide(s, p) && onArcSide(t, p)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool segmentsMeet(const Segment& s, const Segment& t) {
  if (s.isArc() && t.isArc()) {
    return arcsMeet(s, t);
  }
  if (s.isArc()) {
    return lineMeetsArc(t.from, t.to, s);
  }
  if (t.isArc()) {
    return lineMeetsArc(s.from, s.to, t);
  }
  return linesMeet(s.from, s.to, t.from, t.to);
}

bool pathsMeet(const Path& a, const Path& b) {
  Box boxB = pathBox(b);
  std::vector<Segment> segmentsB;
  std::vector<Box> boxesB;
  size_t countB = segmentCount(b);
  for (size_t i = 0; i < countB; ++i) {
    segmentsB.push_back(segmentAt(b, i));
    boxesB.push_back(segmentBox(segmentsB.back()));
  }
  size_t countA = segmentCount(a);
  for (size_t i = 0; i < countA; ++i) {
    Segment s = segmentAt(a, i);
    Box boxS = segmentBox(s);
    if (!boxS.overlaps(boxB)) {
      continue;
    }
    for (size_t j = 0; j < countB; ++j) {
      if (boxS.overlaps(boxesB[j]) && segmentsMeet(s, segmentsB[j])) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace dxfprep
