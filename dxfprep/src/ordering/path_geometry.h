// Paths of lines and arcs as the converter draws them: their boxes,
// circles, distances, turning round and starting elsewhere.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "base/shapes.h"

namespace dxfprep {

// The distance between two points, by a plain square root: the ordering
// asks for millions of them and no coordinate comes near 1e150.
inline double distance(Vec2 a, Vec2 b) {
  double dx = a.x - b.x;
  double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A rectangle along the axes; empty until a point is added.
struct Box {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  void add(Vec2 p);
  void add(const Box& other);
  bool contains(Vec2 p) const;
  bool overlaps(const Box& other) const;
  // Inside the other box and touching none of its sides.
  bool strictlyInside(const Box& outer) const;
  double distanceTo(Vec2 p) const;  // 0 inside
  Vec2 centre() const;
};

// Linework as the converter draws a polyline: each vertex's bulge shapes the
// segment that starts there; a closed path has a segment from its last
// vertex back to its first.
struct Path {
  std::vector<PolyVertex> vertices;
  bool closed = false;
};

struct Segment {
  Vec2 from;
  Vec2 to;
  double bulge = 0;

  bool isArc() const {
    return bulge != 0 && (from.x != to.x || from.y != to.y);
  }
};

size_t segmentCount(const Path& path);
Segment segmentAt(const Path& path, size_t index);

// The circle of an arc segment, its centre worked out as the converter does.
struct Circle {
  Vec2 centre;
  double radius = 0;
};
Circle circleOf(const Segment& arc);

// Whether a point of the arc's circle belongs to the arc: the arc is the
// part of its circle on the side of the chord that the bulge points to.
bool onArcSide(const Segment& arc, Vec2 p);

Box segmentBox(const Segment& segment);

// The length along the segment: an arc's is its radius times its angle.
double segmentLength(const Segment& segment);
double pathLength(const Path& path);

// The unit direction in which the segment leaves its first point and
// arrives at its last; a segment of no length has none (0, 0).
Vec2 startTangent(const Segment& segment);
Vec2 endTangent(const Segment& segment);

// The area the path encloses, closed from its last point to its first:
// positive when it runs counter-clockwise. The region between each arc and
// its chord is added or taken away.
double signedArea(const Path& path);
Box pathBox(const Path& path);

// Whether the point lies inside the closed path (even-odd rule).
bool insidePath(Vec2 p, const Path& path);

// The point of the path nearest to a point, and the segment it lies on.
struct PathPoint {
  size_t segment = 0;
  Vec2 point;
  double distance = 0;
};
PathPoint nearestOnPath(Vec2 p, const Path& path);

// The distance from a point to the nearest point of a segment.
double distanceToSegment(Vec2 p, const Segment& segment);

// The same linework run the other way: every bulge changes sign. A closed
// path keeps its first vertex.
Path reversedPath(const Path& path);

// A closed path that starts and ends at a point on it: its segment there is
// split in two, unless the point lies within `snap` of one of its ends,
// where the path then starts.
Path startedAt(const Path& path, const PathPoint& start, double snap);

}  // namespace dxfprep
