#include "entities/wide_polyline.h"

#include <cmath>

#include "base/angles.h"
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

// What an edge piece lies on: a line through a point, or a circle.
struct Carrier {
  bool round = false;
  Vec2 point;  // a point of the line, or the centre
  Vec2 along;  // the line's direction
  double radius = 0;
};

Carrier carrierOf(const EdgePiece& piece) {
  if (piece.bulge == 0) {
    return {false, piece.from, piece.to - piece.from, 0};
  }
  Vec2 centre = bulgeCentre(piece.from, piece.to, piece.bulge);
  return {true, centre, {}, length(piece.from - centre)};
}

// The points where a line meets a circle or another line.
void lineCrossings(const Carrier& line, const Carrier& other,
                   std::vector<Vec2>& points) {
  if (!other.round) {
    double denominator = cross(line.along, other.along);
    double scale = length(line.along) * length(other.along);
    if (std::fabs(denominator) > 1e-12 * scale) {
      double t = cross(other.point - line.point, other.along) / denominator;
      points.push_back(line.point + t * line.along);
    }
    return;
  }
  // |p + t d - c| = r, with t measured in lengths of d from the foot of
  // the centre on the line.
  Vec2 direction = unit(line.along);
  double foot = dot(other.point - line.point, direction);
  Vec2 nearest = line.point + foot * direction;
  double away = length(other.point - nearest);
  if (away > other.radius) {
    return;
  }
  double half = std::sqrt((other.radius - away) * (other.radius + away));
  points.push_back(nearest + half * direction);
  points.push_back(nearest - half * direction);
}

void circleCrossings(const Carrier& a, const Carrier& b,
                     std::vector<Vec2>& points) {
  Vec2 between = b.point - a.point;
  double distance = length(between);
  if (!(distance > 0) || distance > a.radius + b.radius ||
      distance < std::fabs(a.radius - b.radius)) {
    return;
  }
  // Along the line of the centres to the chord, then across it.
  double along =
      (distance * distance + a.radius * a.radius - b.radius * b.radius) /
      (2 * distance);
  double across = std::sqrt(std::fmax(0, a.radius * a.radius - along * along));
  Vec2 direction = (1 / distance) * between;
  Vec2 normal{-direction.y, direction.x};
  Vec2 foot = a.point + along * direction;
  points.push_back(foot + across * normal);
  points.push_back(foot - across * normal);
}

// The bulge of the arc of the piece from its start to `end`, turning the
// same way; false where that arc is not the piece's own, shortened or drawn
// on a little: where the turn would change by a quarter or more.
bool bulgeTo(const EdgePiece& piece, Vec2 end, double& bulge) {
  Vec2 centre = bulgeCentre(piece.from, piece.to, piece.bulge);
  double turn = piece.bulge > 0 ? 1 : -1;
  double start = std::atan2(piece.from.y - centre.y, piece.from.x - centre.x);
  double finish = std::atan2(end.y - centre.y, end.x - centre.x);
  double sweep = std::remainder(turn * (finish - start), 2 * pi);
  if (sweep < 0) {
    sweep += 2 * pi;
  }
  double old = 4 * std::atan(std::fabs(piece.bulge));
  if (std::fabs(sweep - old) >= pi / 2) {
    return false;
  }
  bulge = turn * std::tan(sweep / 4);
  return true;
}

// The same for the arc from `start` to the piece's end.
bool bulgeFrom(const EdgePiece& piece, Vec2 start, double& bulge) {
  EdgePiece backwards{piece.to, piece.from, -piece.bulge};
  if (!bulgeTo(backwards, start, bulge)) {
    return false;
  }
  bulge = -bulge;
  return true;
}

// Meets two edges at the corner `corner` of the centre line: where their
// ends nearly meet, at the one; elsewhere at the point where they (or the
// lines and circles they lie on) cross nearest the corner, unless that
// lies farther out than `reach`. Edges that do not meet so are left apart,
// for a straight piece to join.
void meet(EdgePiece& before, EdgePiece& after, Vec2 corner, double reach) {
  if (samePoint(before.to, after.from)) {
    return;
  }
  // Rounding leaves the edges of a tangent join a few units of the last
  // place apart; a crossing is not found there.
  double slack =
      1e-12 * (std::fabs(corner.x) + std::fabs(corner.y)) + 1e-9 * reach;
  if (length(before.to - after.from) <= slack) {
    after.from = before.to;
    return;
  }
  if (samePoint(before.from, before.to) || samePoint(after.from, after.to)) {
    return;  // an edge shrunk to a point meets nothing
  }
  Carrier a = carrierOf(before);
  Carrier b = carrierOf(after);
  std::vector<Vec2> points;
  if (!a.round) {
    lineCrossings(a, b, points);
  } else if (!b.round) {
    lineCrossings(b, a, points);
  } else {
    circleCrossings(a, b, points);
  }
  const Vec2* best = nullptr;
  for (const Vec2& point : points) {
    double distance = length(point - corner);
    if (std::isfinite(distance) && distance <= reach &&
        (!best || distance < length(*best - corner))) {
      best = &point;
    }
  }
  if (!best) {
    return;
  }
  double beforeBulge = 0;
  double afterBulge = 0;
  if ((before.bulge != 0 && !bulgeTo(before, *best, beforeBulge)) ||
      (after.bulge != 0 && !bulgeFrom(after, *best, afterBulge))) {
    return;
  }
  before.to = *best;
  before.bulge = beforeBulge;
  after.from = *best;
  after.bulge = afterBulge;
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
    double half = std::fmax(segments[i].endHalf, segments[next].startHalf);
    meet(pieces[i], pieces[next], segments[i].to, longestMitre * half);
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
