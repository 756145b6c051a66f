#include "ordering/path_geometry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/angles.h"

namespace dxfprep {

void Box::add(Vec2 p) {
  minX = std::min(minX, p.x);
  minY = std::min(minY, p.y);
  maxX = std::max(maxX, p.x);
  maxY = std::max(maxY, p.y);
}

void Box::add(const Box& other) {
  minX = std::min(minX, other.minX);
  minY = std::min(minY, other.minY);
  maxX = std::max(maxX, other.maxX);
  maxY = std::max(maxY, other.maxY);
}

bool Box::contains(Vec2 p) const {
  return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

bool Box::overlaps(const Box& other) const {
  return other.minX <= maxX && other.maxX >= minX && other.minY <= maxY &&
         other.maxY >= minY;
}

bool Box::strictlyInside(const Box& outer) const {
  return minX > outer.minX && maxX < outer.maxX && minY > outer.minY &&
         maxY < outer.maxY;
}

double Box::distanceTo(Vec2 p) const {
  double dx = std::max({minX - p.x, 0.0, p.x - maxX});
  double dy = std::max({minY - p.y, 0.0, p.y - maxY});
  return std::sqrt(dx * dx + dy * dy);
}

Vec2 Box::centre() const {
  return {(minX + maxX) / 2, (minY + maxY) / 2};
}

size_t segmentCount(const Path& path) {
  size_t count = path.vertices.size();
  if (count == 0) {
    return 0;
  }
  return path.closed ? count : count - 1;
}

Segment segmentAt(const Path& path, size_t index) {
  const PolyVertex& from = path.vertices[index];
  const PolyVertex& to = path.vertices[(index + 1) % path.vertices.size()];
  return {from.point, to.point, from.bulge};
}

Circle circleOf(const Segment& arc) {
  Vec2 centre = bulgeCentre(arc.from, arc.to, arc.bulge);
  return {centre, length(arc.from - centre)};
}

bool onArcSide(const Segment& arc, Vec2 p) {
  // A positive bulge runs counter-clockwise: the arc lies to the right of
  // its chord.
  double side = cross(arc.to - arc.from, p - arc.from);
  return arc.bulge > 0 ? side <= 0 : side >= 0;
}

Box segmentBox(const Segment& segment) {
  Box box;
  box.add(segment.from);
  box.add(segment.to);
  if (!segment.isArc()) {
    return box;
  }
  Circle circle = circleOf(segment);
  const Vec2 axes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (Vec2 axis : axes) {
    Vec2 extreme = circle.centre + circle.radius * axis;
    if (onArcSide(segment, extreme)) {
      box.add(extreme);
    }
  }
  return box;
}

double segmentLength(const Segment& segment) {
  double chord = length(segment.to - segment.from);
  if (!segment.isArc()) {
    return chord;
  }
  // The arc over a chord c through the angle t is c (t / 2) / sin(t / 2).
  double half = 2 * std::atan(std::fabs(segment.bulge));
  return chord * half / std::sin(half);
}

double pathLength(const Path& path) {
  double total = 0;
  size_t count = segmentCount(path);
  for (size_t i = 0; i < count; ++i) {
    total += segmentLength(segmentAt(path, i));
  }
  return total;
}

namespace {

// The chord's direction turned through an angle, counter-clockwise when
// positive.
Vec2 turnedChord(const Segment& segment, double angle) {
  Vec2 chord = segment.to - segment.from;
  double size = length(chord);
  if (size == 0) {
    return {};
  }
  double c = std::cos(angle);
  double s = std::sin(angle);
  return {(c * chord.x - s * chord.y) / size,
          (s * chord.x + c * chord.y) / size};
}

}  // namespace

// An arc through the angle t leaves its start turned t / 2 from its chord
// and arrives turned t / 2 the other way.
Vec2 startTangent(const Segment& segment) {
  double half = segment.isArc() ? 2 * std::atan(segment.bulge) : 0;
  return turnedChord(segment, -half);
}

Vec2 endTangent(const Segment& segment) {
  double half = segment.isArc() ? 2 * std::atan(segment.bulge) : 0;
  return turnedChord(segment, half);
}

// The chord polygon's area by the shoelace rule, each arc adding the
// region between it and its chord, r^2 (t - sin t) / 2 for the angle t,
// which is odd in t: a clockwise arc takes as much away.
double signedArea(const Path& path) {
  size_t n = path.vertices.size();
  if (n == 0) {
    return 0;
  }
  Vec2 origin = path.vertices.front().point;  // keeps the products small
  double twice = 0;
  double arcs = 0;
  for (size_t i = 0; i < n; ++i) {
    Segment segment{path.vertices[i].point, path.vertices[(i + 1) % n].point,
                    i + 1 < n || path.closed ? path.vertices[i].bulge : 0};
    twice += cross(segment.from - origin, segment.to - origin);
    if (segment.isArc()) {
      double angle = 4 * std::atan(segment.bulge);
      double chord = length(segment.to - segment.from);
      double radius = chord / (2 * std::sin(std::fabs(angle) / 2));
      arcs += radius * radius * (angle - std::sin(angle)) / 2;
    }
  }
  return twice / 2 + arcs;
}

Box pathBox(const Path& path) {
  Box box;
  for (const PolyVertex& vertex : path.vertices) {
    box.add(vertex.point);
  }
  size_t count = segmentCount(path);
  for (size_t i = 0; i < count; ++i) {
    Segment segment = segmentAt(path, i);
    if (segment.isArc()) {
      box.add(segmentBox(segment));
    }
  }
  return box;
}

// The path is its chord polygon with the region between each arc and its
// chord added or taken away; counted modulo two, each such region simply
// flips the answer where it covers the point. A point on a chord lies on
// the edge of both, so both take it to one side, by the one sign of which
// side of the chord it lies: as if it were moved a hair to the right, and a
// far smaller hair up (a vertex at its height lies below it). Without that
// the centre of a circle, which lies on the chords of its two halves, was
// outside both, and so was the first point of a washer's hole.
bool insidePath(Vec2 p, const Path& path) {
  bool inside = false;
  size_t count = segmentCount(path);
  for (size_t i = 0; i < count; ++i) {
    Segment segment = segmentAt(path, i);
    Vec2 a = segment.from;
    Vec2 b = segment.to;
    Vec2 chord = b - a;
    // Positive to the left of the chord, looking from a to b.
    double side = cross(chord, p - a);
    if (side == 0) {
      // Moved right, the point leaves any chord but a level one to the
      // side its right lies on; moved up, a level one to its upper side.
      side = chord.y != 0 ? -chord.y : chord.x;
    }
    if ((a.y > p.y) != (b.y > p.y)) {
      // The chord crosses the point's height: to the right of the point
      // where the point lies left of a rising chord or right of a falling
      // one.
      if (chord.y > 0 ? side > 0 : side < 0) {
        inside = !inside;
      }
    }
    if (!segment.isArc()) {
      continue;
    }
    Circle circle = circleOf(segment);
    bool beyondChord = segment.bulge > 0 ? side < 0 : side > 0;
    if (beyondChord && length(p - circle.centre) < circle.radius) {
      inside = !inside;
    }
  }
  return inside;
}

namespace {

Vec2 nearestOnLine(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 direction = b - a;
  double squared = dot(direction, direction);
  if (squared == 0) {
    return a;
  }
  double t = std::clamp(dot(p - a, direction) / squared, 0.0, 1.0);
  return a + t * direction;
}

Vec2 nearestOnSegment(Vec2 p, const Segment& segment) {
  if (!segment.isArc()) {
    return nearestOnLine(p, segment.from, segment.to);
  }
  Circle circle = circleOf(segment);
  Vec2 outward = p - circle.centre;
  double away = length(outward);
  if (away > 0) {
    Vec2 onCircle = circle.centre + (circle.radius / away) * outward;
    if (onArcSide(segment, onCircle)) {
      return onCircle;
    }
  }
  // Off the arc's reach the nearest point is one of its ends.
  return distance(p, segment.from) <= distance(p, segment.to) ? segment.from
                                                              : segment.to;
}

}  // namespace

double distanceToSegment(Vec2 p, const Segment& segment) {
  return distance(p, nearestOnSegment(p, segment));
}

PathPoint nearestOnPath(Vec2 p, const Path& path) {
  PathPoint best;
  best.distance = std::numeric_limits<double>::infinity();
  size_t count = segmentCount(path);
  for (size_t i = 0; i < count; ++i) {
    Vec2 candidate = nearestOnSegment(p, segmentAt(path, i));
    double away = distance(p, candidate);
    if (away < best.distance) {
      best = {i, candidate, away};
    }
  }
  if (count == 0 && !path.vertices.empty()) {
    Vec2 only = path.vertices.front().point;
    best = {0, only, distance(p, only)};
  }
  return best;
}

Path reversedPath(const Path& path) {
  Path reversed;
  reversed.closed = path.closed;
  size_t n = path.vertices.size();
  reversed.vertices.reserve(n);
  if (path.closed) {
    for (size_t k = 0; k < n; ++k) {
      const PolyVertex& vertex = path.vertices[(n - k) % n];
      double bulge = path.vertices[n - k - 1].bulge;
      reversed.vertices.push_back({vertex.point, -bulge});
    }
    return reversed;
  }
  for (size_t k = 0; k < n; ++k) {
    double bulge = k + 1 < n ? -path.vertices[n - k - 2].bulge : 0;
    reversed.vertices.push_back({path.vertices[n - 1 - k].point, bulge});
  }
  return reversed;
}

namespace {

// The bulges of the two parts of an arc split at a point on it.
std::pair<double, double> splitBulges(const Segment& arc, Vec2 at) {
  Circle circle = circleOf(arc);
  Vec2 u = arc.from - circle.centre;
  Vec2 w = at - circle.centre;
  double sense = arc.bulge > 0 ? 1 : -1;
  double whole = 4 * std::atan(std::fabs(arc.bulge));
  double first = sense * std::atan2(cross(u, w), dot(u, w));
  if (first < 0) {
    first += 2 * pi;
  }
  first = std::min(first, whole);
  return {sense * std::tan(first / 4), sense * std::tan((whole - first) / 4)};
}

}  // namespace

Path startedAt(const Path& path, const PathPoint& start, double snap) {
  size_t n = path.vertices.size();
  Segment segment = segmentAt(path, start.segment);
  size_t first = start.segment;
  bool split = true;
  if (length(start.point - segment.from) <= snap) {
    split = false;
  } else if (length(start.point - segment.to) <= snap) {
    first = (start.segment + 1) % n;
    split = false;
  }
  Path result;
  result.closed = true;
  result.vertices.reserve(n + 1);
  if (!split) {
    for (size_t k = 0; k < n; ++k) {
      result.vertices.push_back(path.vertices[(first + k) % n]);
    }
    return result;
  }
  double before = 0;
  double after = 0;
  if (segment.isArc()) {
    std::tie(before, after) = splitBulges(segment, start.point);
  }
  result.vertices.push_back({start.point, after});
  for (size_t k = 1; k < n; ++k) {
    result.vertices.push_back(path.vertices[(first + k) % n]);
  }
  result.vertices.push_back({path.vertices[first].point, before});
  return result;
}

}  // namespace dxfprep
