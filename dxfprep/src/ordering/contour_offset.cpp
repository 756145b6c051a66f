#include "ordering/contour_offset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "entities/extents_survey.h"
#include "ordering/box_tree.h"

namespace dxfprep {
namespace {

// The pairs of pieces looked at for one contour, against what its size
// allows: a contour whose pieces lie near each other in far more pairs than
// a drawing has (long pieces whose boxes all meet) is refused, so that the
// run ends in bounded time.
class Work {
 public:
  Work(size_t pieces, const Box& box)
      : allowed_(static_cast<long long>(pieces) * workPerPiece + baseWork),
        box_(box) {}

  void spend(long long amount) {
    spent_ += amount;
    if (spent_ > allowed_) {
      Vec2 centre = box_.centre();
      std::string message = "--kerf: the contour at (";
      message += extentNumber(centre.x);
      message += ", ";
      message += extentNumber(centre.y);
      message += ") has more than ";
      message += std::to_string(allowed_);
      message += " pairs of pieces near each other, too many to offset";
      throw DxfError(message);
    }
  }

 private:
  static constexpr long long workPerPiece = 64;
  static constexpr long long baseWork = 20000000;
  long long allowed_;
  long long spent_ = 0;
  Box box_;
};

// A line, or an arc about `centre` that turns through `sweep` radians
// (counter-clockwise when positive) from the direction `startAngle`.
struct Piece {
  Vec2 from;
  Vec2 to;
  Vec2 centre;
  double radius = 0;
  double startAngle = 0;
  double sweep = 0;     // 0 for a line
  int64_t source = -1;  // the drawn piece it is the offset of; -1: a join

  bool isArc() const {
    return sweep != 0;
  }
  // The point a fraction t of the way along it.
  Vec2 at(double t) const {
    if (t <= 0) {
      return from;
    }
    if (t >= 1) {
      return to;
    }
    if (!isArc()) {
      return from + t * (to - from);
    }
    double angle = startAngle + t * sweep;
    return centre + radius * Vec2{std::cos(angle), std::sin(angle)};
  }
};

Vec2 unit(Vec2 v) {
  double size = length(v);
  return {v.x / size, v.y / size};
}

Vec2 tangentAt(const Piece& piece, Vec2 point) {
  if (!piece.isArc()) {
    return unit(piece.to - piece.from);
  }
  Vec2 out = unit(point - piece.centre);
  return piece.sweep > 0 ? Vec2{-out.y, out.x} : Vec2{out.y, -out.x};
}

Piece lineBetween(Vec2 from, Vec2 to) {
  Piece piece;
  piece.from = from;
  piece.to = to;
  return piece;
}

Piece arcAbout(Vec2 centre, double radius, Vec2 from, Vec2 to, double sweep) {
  Piece piece;
  piece.from = from;
  piece.to = to;
  piece.centre = centre;
  piece.radius = radius;
  piece.startAngle = std::atan2(from.y - centre.y, from.x - centre.x);
  piece.sweep = sweep;
  return piece;
}

Piece pieceOf(const Segment& segment) {
  if (!segment.isArc()) {
    return lineBetween(segment.from, segment.to);
  }
  Circle circle = circleOf(segment);
  return arcAbout(circle.centre, circle.radius, segment.from, segment.to,
                  4 * std::atan(segment.bulge));
}

// The piece moved `left` to its left (to its right when negative); none
// where an arc's radius would go to nothing or less.
std::optional<Piece> movedLeft(const Piece& piece, double left, double snap) {
  if (!piece.isArc()) {
    Vec2 along = unit(piece.to - piece.from);
    Vec2 normal{-along.y, along.x};
    return lineBetween(piece.from + left * normal, piece.to + left * normal);
  }
  // A counter-clockwise arc has its centre on its left.
  double radius = piece.radius - (piece.sweep > 0 ? left : -left);
  if (radius <= snap) {
    return std::nullopt;
  }
  Vec2 from = piece.centre + radius * unit(piece.from - piece.centre);
  Vec2 to = piece.centre + radius * unit(piece.to - piece.centre);
  Piece moved = arcAbout(piece.centre, radius, from, to, piece.sweep);
  moved.startAngle = piece.startAngle;
  return moved;
}

Box boxOf(const Piece& piece) {
  Box box;
  box.add(piece.from);
  box.add(piece.to);
  if (!piece.isArc()) {
    return box;
  }
  // The points of the arc's circle on the axes through its centre that the
  // arc passes.
  double low = std::min(piece.startAngle, piece.startAngle + piece.sweep);
  double high = std::max(piece.startAngle, piece.startAngle + piece.sweep);
  for (double axis = std::ceil(low / (pi / 2)) * (pi / 2); axis <= high;
       axis += pi / 2) {
    box.add(piece.centre + piece.radius * Vec2{std::cos(axis), std::sin(axis)});
  }
  return box;
}

Box grown(Box box, double by) {
  box.minX -= by;
  box.minY -= by;
  box.maxX += by;
  box.maxY += by;
  return box;
}

// The fraction of the way along the piece of a point on it (or on the
// line or circle it lies on); within `snap` of an end, that end.
double fractionOf(const Piece& piece, Vec2 p, double snap) {
  if (length(p - piece.from) <= snap) {
    return 0;
  }
  if (length(p - piece.to) <= snap) {
    return 1;
  }
  if (!piece.isArc()) {
    Vec2 along = piece.to - piece.from;
    return dot(p - piece.from, along) / dot(along, along);
  }
  Vec2 u = piece.from - piece.centre;
  Vec2 w = p - piece.centre;
  double turned = std::atan2(cross(u, w), dot(u, w));
  if (piece.sweep > 0 && turned < 0) {
    turned += fullTurn;
  } else if (piece.sweep < 0 && turned > 0) {
    turned -= fullTurn;
  }
  return turned / piece.sweep;
}

double distanceTo(const Piece& piece, Vec2 p) {
  if (!piece.isArc()) {
    Vec2 along = piece.to - piece.from;
    double t =
        std::clamp(dot(p - piece.from, along) / dot(along, along), 0.0, 1.0);
    return length(p - (piece.from + t * along));
  }
  double t = fractionOf(piece, p, 0);
  if (t >= 0 && t <= 1) {
    return std::fabs(length(p - piece.centre) - piece.radius);
  }
  return std::min(length(p - piece.from), length(p - piece.to));
}

struct Crossing {
  double a;  // the fraction along the first piece
  double b;  // along the second
  Vec2 point;
};

// Where the two pieces meet. Where they overlap along a stretch, its ends.
void crossings(const Piece& a, const Piece& b, double snap,
               std::vector<Crossing>& out) {
  auto offer = [&](Vec2 p) {
    double ta = fractionOf(a, p, snap);
    double tb = fractionOf(b, p, snap);
    if (ta >= 0 && ta <= 1 && tb >= 0 && tb <= 1) {
      out.push_back({ta, tb, p});
    }
  };
  auto offerEnds = [&]() {
    for (Vec2 p : {a.from, a.to}) {
      if (distanceTo(b, p) <= snap) {
        offer(p);
      }
    }
    for (Vec2 p : {b.from, b.to}) {
      if (distanceTo(a, p) <= snap) {
        offer(p);
      }
    }
  };
  if (!a.isArc() && !b.isArc()) {
    Vec2 da = a.to - a.from;
    Vec2 db = b.to - b.from;
    double denominator = cross(da, db);
    double scaleOf = length(da) * length(db);
    if (std::fabs(denominator) <= 1e-14 * scaleOf) {
      offerEnds();  // parallel: they meet only where they overlap
      return;
    }
    double ta = cross(b.from - a.from, db) / denominator;
    offer(a.from + ta * da);
    return;
  }
  if (a.isArc() != b.isArc()) {
    const Piece& line = a.isArc() ? b : a;
    const Piece& arc = a.isArc() ? a : b;
    Vec2 direction = line.to - line.from;
    Vec2 offset = line.from - arc.centre;
    double qa = dot(direction, direction);
    double qb = 2 * dot(offset, direction);
    double qc = dot(offset, offset) - arc.radius * arc.radius;
    double discriminant = qb * qb - 4 * qa * qc;
    // A line that grazes the circle within the snap distance touches it.
    double nearest = std::fabs(cross(direction, offset)) / std::sqrt(qa);
    if (discriminant < 0 && nearest > arc.radius + snap) {
      return;
    }
    double root = std::sqrt(std::max(0.0, discriminant));
    for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      offer(line.from + t * direction);
    }
    return;
  }
  Vec2 between = b.centre - a.centre;
  double d = length(between);
  if (d <= snap && std::fabs(a.radius - b.radius) <= snap) {
    offerEnds();  // on one circle
    return;
  }
  if (d == 0 || d > a.radius + b.radius + snap ||
      d < std::fabs(a.radius - b.radius) - snap) {
    return;
  }
  double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
  double across = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
  Vec2 foot = a.centre + (along / d) * between;
  Vec2 normal{-between.y / d, between.x / d};
  offer(foot + across * normal);
  if (across > 0) {
    offer(foot - across * normal);
  }
}

// A place along the raw offset: a fraction of the way along one of its
// pieces.
struct Place {
  size_t piece = 0;
  double t = 0;
  Vec2 point;
  size_t event = 0;  // the crossing it is one side of
};

size_t findRoot(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// A stretch of one piece of the raw offset that a loop follows.
struct Part {
  Piece piece;  // the stretch itself
  size_t raw = 0;
  double t = 0;  // where along the raw piece it starts
};

double areaUnder(const Piece& piece) {
  double area = cross(piece.from, piece.to) / 2;
  if (piece.isArc()) {
    area +=
        piece.radius * piece.radius / 2 * (piece.sweep - std::sin(piece.sweep));
  }
  return area;
}

Piece stretchOf(const Piece& piece, double t0, double t1, Vec2 from, Vec2 to) {
  Piece part = piece;
  part.from = from;
  part.to = to;
  if (piece.isArc()) {
    part.startAngle = piece.startAngle + t0 * piece.sweep;
    part.sweep = (t1 - t0) * piece.sweep;
  }
  return part;
}

class RawOffset {
 public:
  RawOffset(const std::vector<Piece>& drawn, double left, double snap)
      : drawn_(drawn), left_(left), snap_(snap) {}

  std::vector<Piece> build();

 private:
  void join(const Piece& before, const Piece& after, Vec2 corner,
            const std::vector<Vec2>& through);
  void addLine(Vec2 from, Vec2 to) {
    if (length(to - from) > snap_) {
      raw_.push_back(lineBetween(from, to));
    }
  }

  const std::vector<Piece>& drawn_;
  double left_;
  double snap_;
  std::vector<Piece> raw_;
};

// The pieces of a corner, from the end of one offset piece to the start of
// the next. Where arcs between them vanished, a line to each one's centre
// and on: lines that lie nearer the drawn contour than the offset, so that
// the loops through them are dropped.
void RawOffset::join(const Piece& before, const Piece& after, Vec2 corner,
                     const std::vector<Vec2>& through) {
  Vec2 a = before.to;
  Vec2 b = after.from;
  if (!through.empty()) {
    Vec2 at = a;
    for (Vec2 centre : through) {
      addLine(at, centre);
      at = centre;
    }
    addLine(at, b);
    return;
  }
  if (length(b - a) <= snap_) {
    return;
  }
  Vec2 t1 = tangentAt(before, before.to);
  Vec2 t2 = tangentAt(after, after.from);
  double turn = std::atan2(cross(t1, t2), dot(t1, t2));
  // Offset to the right, a turn to the left opens a gap; a turn back on
  // itself opens one whichever way.
  double opening = left_ < 0 ? 1 : -1;
  bool convex = turn * opening > 0 || std::fabs(turn) > pi - 1e-9;
  if (convex) {
    Piece round =
        arcAbout(corner, std::fabs(left_), a, b, opening * std::fabs(turn));
    raw_.push_back(round);
    return;
  }
  addLine(a, corner);
  addLine(corner, b);
}

std::vector<Piece> RawOffset::build() {
  std::vector<Vec2> through;  // centres of vanished arcs since the last piece
  std::vector<Vec2> throughBeforeFirst;
  std::optional<Piece> first;
  std::optional<Piece> last;
  for (size_t i = 0; i < drawn_.size(); ++i) {
    std::optional<Piece> moved = movedLeft(drawn_[i], left_, snap_);
    if (!moved) {
      through.push_back(drawn_[i].centre);
      continue;
    }
    moved->source = static_cast<int64_t>(i);
    if (!last) {
      throughBeforeFirst = through;
      first = moved;
    } else {
      join(*last, *moved, drawn_[i].from, through);
    }
    through.clear();
    raw_.push_back(*moved);
    last = moved;
  }
  if (!last) {
    return {};
  }
  through.insert(through.end(), throughBeforeFirst.begin(),
                 throughBeforeFirst.end());
  join(*last, *first, drawn_[static_cast<size_t>(first->source)].from, through);
  return std::move(raw_);
}

// Below this many pieces every pair is looked at; above it, a box tree
// finds the pairs whose boxes meet.
constexpr size_t fewPieces = 16;

// The pairs of pieces whose boxes meet, each once, lower number first.
// The pairs looked at are counted against the work allowed.
void pairsThatMayMeet(const std::vector<Box>& boxes, Work& work,
                      const std::function<void(size_t, size_t)>& pair) {
  size_t m = boxes.size();
  if (m <= fewPieces) {
    for (size_t j = 0; j < m; ++j) {
      for (size_t k = j + 1; k < m; ++k) {
        if (boxes[j].overlaps(boxes[k])) {
          work.spend(1);
          pair(j, k);
        }
      }
    }
    return;
  }
  BoxTree tree(boxes);
  for (size_t k = 0; k < m; ++k) {
    tree.findOverlapping(boxes[k], [&](size_t j) {
      work.spend(1);
      if (j < k) {
        pair(j, k);
      }
      return true;
    });
  }
}

// Every crossing of two pieces of the raw offset, but the joint of two
// pieces that follow each other.
std::vector<std::pair<Place, Place>> selfCrossings(
    const std::vector<Piece>& raw, double snap, Work& work) {
  size_t m = raw.size();
  std::vector<Box> boxes;
  boxes.reserve(m);
  for (const Piece& piece : raw) {
    boxes.push_back(grown(boxOf(piece), snap));
  }
  std::vector<std::pair<Place, Place>> events;
  std::vector<Crossing> found;
  auto place = [&](size_t piece, double t, Vec2 point) {
    if (t >= 1 || length(point - raw[piece].to) <= snap) {
      return Place{(piece + 1) % m, 0, point, events.size()};
    }
    return Place{piece, std::max(t, 0.0), point, events.size()};
  };
  pairsThatMayMeet(boxes, work, [&](size_t j, size_t k) {
    found.clear();
    crossings(raw[j], raw[k], snap, found);
    for (const Crossing& crossing : found) {
      // The joint of two pieces that follow each other is no crossing.
      bool jointAfterJ =
          (j + 1) % m == k && length(crossing.point - raw[j].to) <= snap;
      bool jointAfterK =
          (k + 1) % m == j && length(crossing.point - raw[k].to) <= snap;
      if (jointAfterJ || jointAfterK) {
        continue;
      }
      Place p = place(j, crossing.a, crossing.point);
      Place q = place(k, crossing.b, crossing.point);
      events.emplace_back(p, q);
    }
  });
  // The same crossings whatever order the tree found them in.
  std::sort(events.begin(), events.end(), [](const auto& e, const auto& f) {
    auto key = [](const Place& p) { return std::tuple(p.piece, p.t); };
    return std::tuple(key(e.first), key(e.second)) <
           std::tuple(key(f.first), key(f.second));
  });
  for (size_t i = 0; i < events.size(); ++i) {
    events[i].first.event = i;
    events[i].second.event = i;
  }
  return events;
}

// The raw offset split into loops at its crossings: at each crossing the
// path that arrives goes on along the other branch, so that no loop
// crosses itself there.
std::vector<std::vector<Part>> loopsOf(const std::vector<Piece>& raw,
                                       double snap, Work& work) {
  size_t m = raw.size();
  std::vector<std::pair<Place, Place>> events = selfCrossings(raw, snap, work);
  std::vector<Place> places;
  places.reserve(2 * events.size());
  for (const auto& event : events) {
    places.push_back(event.first);
    places.push_back(event.second);
  }
  std::sort(places.begin(), places.end(), [](const Place& p, const Place& q) {
    return p.piece != q.piece ? p.piece < q.piece : p.t < q.t;
  });
  // Places at one point of one piece are one; the crossings at a place
  // join their other sides into one node.
  std::vector<Place> splits;
  std::vector<size_t> parent;
  std::vector<std::pair<size_t, size_t>> joined;  // split, split
  std::vector<size_t> firstSplitOfEvent(events.size(), SIZE_MAX);
  for (const Place& p : places) {
    if (splits.empty() || splits.back().piece != p.piece ||
        (p.t - splits.back().t > 1e-12 &&
         length(p.point - splits.back().point) > snap)) {
      splits.push_back(p);
      parent.push_back(parent.size());
    }
    size_t split = splits.size() - 1;
    if (firstSplitOfEvent[p.event] == SIZE_MAX) {
      firstSplitOfEvent[p.event] = split;
    } else {
      joined.emplace_back(firstSplitOfEvent[p.event], split);
    }
  }
  for (const auto& [s, t] : joined) {
    parent[findRoot(parent, s)] = findRoot(parent, t);
  }
  size_t count = splits.size();
  std::vector<std::vector<Part>> loops;
  if (count == 0) {
    std::vector<Part> whole;
    for (size_t k = 0; k < m; ++k) {
      whole.push_back({raw[k], k, 0});
    }
    loops.push_back(std::move(whole));
    return loops;
  }
  // The splits of each node in the order of the path; a path that arrives
  // at one goes on from the next.
  std::vector<std::vector<size_t>> nodes(count);
  for (size_t s = 0; s < count; ++s) {
    nodes[findRoot(parent, s)].push_back(s);
  }
  std::vector<size_t> next(count);
  for (const std::vector<size_t>& node : nodes) {
    for (size_t i = 0; i < node.size(); ++i) {
      next[node[i]] = node[(i + 1) % node.size()];
    }
  }
  // The point of each node is that of its first split, so that the loops
  // through it meet exactly.
  std::vector<Vec2> pointOf(count);
  for (const std::vector<size_t>& node : nodes) {
    for (size_t s : node) {
      pointOf[s] = splits[node.front()].point;
    }
  }
  // The stretch from split s to the split after it along the raw offset.
  auto stretch = [&](size_t s, std::vector<Part>& parts) {
    const Place& from = splits[s];
    const Place& to = splits[(s + 1) % count];
    size_t k = from.piece;
    double t = from.t;
    Vec2 at = pointOf[s];
    bool moved = false;
    while (true) {
      // A single split is both ends of one stretch round the whole path.
      if (k == to.piece && to.t >= t && (count > 1 || moved)) {
        if (to.t > t) {
          parts.push_back(
              {stretchOf(raw[k], t, to.t, at, pointOf[(s + 1) % count]), k, t});
        }
        return;
      }
      if (t < 1) {
        parts.push_back({stretchOf(raw[k], t, 1, at, raw[k].to), k, t});
      }
      k = (k + 1) % m;
      t = 0;
      at = raw[k].from;
      moved = true;
    }
  };
  std::vector<bool> used(count, false);
  for (size_t s = 0; s < count; ++s) {
    if (used[s]) {
      continue;
    }
    std::vector<Part> loop;
    for (size_t at = s; !used[at]; at = next[(at + 1) % count]) {
      used[at] = true;
      stretch(at, loop);
    }
    loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace

bool scrapOutside(size_t depth) {
  return depth % 2 == 0;
}

ContourOffset offsetContour(const Path& drawnPath, size_t depth,
                            double distance) {
  ContourOffset result;
  result.narrowed = true;
  Box box = pathBox(drawnPath);
  double scale = std::max({std::fabs(box.minX), std::fabs(box.maxX),
                           std::fabs(box.minY), std::fabs(box.maxY), distance});
  // Points this close are one; the offset is kept where it lies this close
  // to its distance from the drawn contour, or further.
  double snap = 1e-9 + 1e-13 * scale;
  std::vector<Piece> drawn;
  size_t count = segmentCount(drawnPath);
  for (size_t i = 0; i < count; ++i) {
    Segment segment = segmentAt(drawnPath, i);
    if (length(segment.to - segment.from) > snap) {
      drawn.push_back(pieceOf(segment));
    }
  }
  double area = signedArea(drawnPath);
  if (drawn.empty() || area == 0 || !std::isfinite(area)) {
    return result;
  }
  bool counterClockwise = area > 0;
  double left = scrapOutside(depth) == counterClockwise ? -distance : distance;
  std::vector<Piece> raw = RawOffset(drawn, left, snap).build();
  if (raw.size() < 2) {
    return result;
  }

  Work work(raw.size(), box);
  std::vector<Box> reach;
  reach.reserve(drawn.size());
  for (const Piece& piece : drawn) {
    reach.push_back(grown(boxOf(piece), distance));
  }
  std::optional<BoxTree> near;
  if (drawn.size() > fewPieces) {
    near.emplace(reach);
  }
  auto farEnough = [&](Vec2 p) {
    bool far = true;
    auto look = [&](size_t i) {
      work.spend(1);
      if (distanceTo(drawn[i], p) < distance - snap) {
        far = false;
      }
    };
    if (near) {
      near->findContaining(p, look);
      return far;
    }
    for (size_t i = 0; i < drawn.size() && far; ++i) {
      if (reach[i].contains(p)) {
        look(i);
      }
    }
    return far;
  };

  std::vector<bool> offsetKept(drawn.size(), false);
  for (std::vector<Part>& loop : loopsOf(raw, snap, work)) {
    if (loop.size() < 2) {
      continue;
    }
    double loopArea = 0;
    double perimeter = 0;
    bool kept = true;
    for (const Part& part : loop) {
      loopArea += areaUnder(part.piece);
      perimeter += part.piece.isArc()
                       ? std::fabs(part.piece.sweep) * part.piece.radius
                       : length(part.piece.to - part.piece.from);
      kept = kept && std::isfinite(part.piece.from.x) &&
             std::isfinite(part.piece.from.y) && farEnough(part.piece.at(0.5));
    }
    if (!kept || (loopArea > 0) != counterClockwise ||
        std::fabs(loopArea) <= snap * perimeter) {
      continue;
    }
    // Each loop starts where it is first along the raw offset.
    auto start = std::min_element(
        loop.begin(), loop.end(), [](const Part& p, const Part& q) {
          return p.raw != q.raw ? p.raw < q.raw : p.t < q.t;
        });
    std::rotate(loop.begin(), start, loop.end());
    Path path;
    path.closed = true;
    for (const Part& part : loop) {
      double bulge = part.piece.isArc() ? std::tan(part.piece.sweep / 4) : 0;
      path.vertices.push_back({part.piece.from, bulge});
      if (part.piece.source >= 0) {
        offsetKept[static_cast<size_t>(part.piece.source)] = true;
      }
    }
    result.loops.push_back(std::move(path));
  }
  result.narrowed = result.loops.size() != 1 ||
                    std::find(offsetKept.begin(), offsetKept.end(), false) !=
                        offsetKept.end();
  return result;
}

}  // namespace dxfprep
