#include "entities/wide_polyline.h"

#include <cmath>

#include "base/shapes.h"

namespace dxfprep {
namespace {

// How far out, in half-widths, the corner of two edges may lie.
constexpr double longestMitre = 10;

struct Segment {
  Vec2 from;
  Vec2 to;
  double bulge = 0;
  double startHalf = 0;
  double endHalf = 0;
};

// One edge of one segment, on one side.
struct EdgePiece {
  Vec2 from;
  Vec2 to;
  double bulge = 0;
};

bool samePoint(Vec2 a, Vec2 b) {
  return a.x == b.x && a.y == b.y;
}

Vec2 unit(Vec2 v) {
  double len = length(v);
  return {v.x / len, v.y / len};
}

// The segments of the centre line, those of no length left out.
std::vector<Segment> segmentsOf(const PolylineShape& shape) {
  std::vector<Segment> segments;
  size_t count = shape.path.size();
  size_t last = shape.closed ? count : count - 1;
  for (size_t i = 0; i < last; ++i) {
    Vec2 from = flatten(shape.path[i].point);
    Vec2 to = flatten(shape.path[(i + 1) % count].point);
    if (samePoint(from, to)) {
      continue;
    }
    segments.push_back({from, to, shape.path[i].bulge,
                        std::fabs(shape.widths[i].start) / 2,
                        std::fabs(shape.widths[i].end) / 2});
  }
  return segments;
}

// The edge of the segment on the left (side 1) or the right (side -1).
EdgePiece edgeOf(const Segment& segment, double side) {
  if (segment.bulge == 0) {
    Vec2 along = unit(segment.to - segment.from);
    Vec2 left{-along.y, along.x};
    return {segment.from + (side * segment.startHalf) * left,
            segment.to + (side * segment.endHalf) * left, 0};
  }
  Vec2 centre = bulgeCentre(segment.from, segment.to, segment.bulge);
  // Left of an arc that turns counter-clockwise is towards its centre.
  double outwards = segment.bulge > 0 ? -side : side;
  double radius = length(segment.from - centre);
  if (outwards < 0 &&
      (segment.startHalf >= radius || segment.endHalf >= radius)) {
    return {centre, centre, 0};
  }
  Vec2 startOut = unit(segment.from - centre);
  Vec2 endOut = unit(segment.to - centre);
  return {segment.from + (outwards * segment.startHalf) * startOut,
          segment.to + (outwards * segment.endHalf) * endOut, segment.bulge};
}

// Where two straight edges cross, if they do not run alike.
bool crossing(const EdgePiece& a, const EdgePiece& b, Vec2& point) {
  Vec2 alongA = a.to - a.from;
  Vec2 alongB = b.to - b.from;
  double denominator = cross(alongA, alongB);
  double scale = length(alongA) * length(alongB);
  if (!(std::fabs(denominator) > 1e-12 * scale)) {
    return false;
  }
  double t = cross(b.from - a.from, alongB) / denominator;
  point = a.from + t * alongA;
  return std::isfinite(point.x) && std::isfinite(point.y);
}

// Meets two edges at their crossing where both are straight and it lies
// near the corner.
void mitre(EdgePiece& before, EdgePiece& after, const Segment& segment,
           const Segment& next) {
  if (before.bulge != 0 || after.bulge != 0 ||
      samePoint(before.to, after.from)) {
    return;
  }
  Vec2 point;
  if (!crossing(before, after, point)) {
    return;
  }
  double half = std::fmax(segment.endHalf, next.startHalf);
  if (length(point - segment.to) <= longestMitre * half) {
    before.to = point;
    after.from = point;
  }
}

// Adds a vertex; one at the point of the last replaces it, keeping its
// place and taking the new bulge.
void append(std::vector<SourceVertex>& path, Vec2 point, double bulge,
            double elevation) {
  if (!path.empty() && samePoint(flatten(path.back().point), point)) {
    path.back().bulge = bulge;
    return;
  }
  path.push_back({{point.x, point.y, elevation}, bulge});
}

// The edge on one side as a path from its start to its end, the joins
// where the ends of two pieces do not meet straight lines.
std::vector<SourceVertex> edgePath(const std::vector<Segment>& segments,
                                   bool closed, double side, double elevation) {
  std::vector<EdgePiece> pieces;
  for (const Segment& segment : segments) {
    pieces.push_back(edgeOf(segment, side));
  }
  size_t count = pieces.size();
  size_t joins = closed ? count : count - 1;
  for (size_t i = 0; i < joins; ++i) {
    size_t next = (i + 1) % count;
    mitre(pieces[i], pieces[next], segments[i], segments[next]);
  }
  std::vector<SourceVertex> path;
  for (size_t i = 0; i < count; ++i) {
    append(path, pieces[i].from, pieces[i].bulge, elevation);
    append(path, pieces[i].to, 0, elevation);
  }
  if (closed && path.size() > 1 &&
      samePoint(flatten(path.back().point), flatten(path.front().point))) {
    path.pop_back();
  }
  return path;
}

// The path run backwards: each segment's bulge goes with its other end and
// turns the other way.
std::vector<SourceVertex> reversed(const std::vector<SourceVertex>& path) {
  std::vector<SourceVertex> back;
  for (size_t k = path.size(); k-- > 0;) {
    double bulge = k > 0 ? -path[k - 1].bulge : 0;
    back.push_back({path[k].point, bulge});
  }
  return back;
}

bool isDonut(const std::vector<Segment>& segments, bool closed) {
  if (!closed || segments.size() != 2) {
    return false;
  }
  const Segment& a = segments[0];
  const Segment& b = segments[1];
  return std::fabs(a.bulge) == 1 && a.bulge == b.bulge &&
         a.startHalf == a.endHalf && b.startHalf == a.startHalf &&
         b.endHalf == a.startHalf;
}

}  // namespace

bool isWide(const PolylineShape& shape) {
  if (shape.kind != PolylineShape::Kind::flat || shape.path.size() < 2) {
    return false;
  }
  size_t last = shape.closed ? shape.path.size() : shape.path.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    if (shape.widths[i].start != 0 || shape.widths[i].end != 0) {
      return true;
    }
  }
  return false;
}

WideOutline wideOutline(const PolylineShape& shape) {
  WideOutline outline;
  std::vector<Segment> segments = segmentsOf(shape);
  if (segments.empty()) {
    return outline;
  }
  double elevation = shape.path.front().point.z;
  if (isDonut(segments, shape.closed)) {
    Vec2 middle = 0.5 * (segments[0].from + segments[0].to);
    double radius = length(segments[0].to - segments[0].from) / 2;
    double half = segments[0].startHalf;
    Vec3 centre{middle.x, middle.y, elevation};
    outline.circles.push_back({centre, radius + half});
    if (radius - half > 0) {
      outline.circles.push_back({centre, radius - half});
    }
    return outline;
  }
  std::vector<SourceVertex> left =
      edgePath(segments, shape.closed, 1, elevation);
  std::vector<SourceVertex> right =
      edgePath(segments, shape.closed, -1, elevation);
  if (shape.closed) {
    outline.loops.push_back(std::move(left));
    outline.loops.push_back(std::move(right));
    return outline;
  }
  // An open band: along the left edge, across its end, back along the right
  // edge and across its start.
  std::vector<SourceVertex> loop = std::move(left);
  for (const SourceVertex& vertex : reversed(right)) {
    append(loop, flatten(vertex.point), vertex.bulge, elevation);
  }
  if (loop.size() > 1 &&
      samePoint(flatten(loop.back().point), flatten(loop.front().point))) {
    loop.pop_back();
  }
  outline.loops.push_back(std::move(loop));
  return outline;
}

}  // namespace dxfprep
