#include "doubles/drawn_once.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <memory_resource>
#include <span>
#include <vector>

#include "base/angles.h"
#include "base/counts_in_words.h"

namespace dxfprep {
namespace {

// The segment number of a piece that is a whole entity.
constexpr std::uint32_t wholeEntity = UINT32_MAX;

// One end of a stretch: where it lies along its line or circle, and the
// input value that draws it there (a point, or an angle in degrees).
template <typename Value>
struct Bound {
  double at = 0;
  Value value{};
};

// What is covered along one supporting line or circle, as disjoint stretches
// sorted by where they start.
template <typename Value>
class CoveredStretches {
 public:
  using Stretch = std::pair<Bound<Value>, Bound<Value>>;

  // Covers [from, to] and sets `uncovered` to the parts of it that were
  // not covered, in order. Every stretch the new one meets is merged into it
  // and erased, so a sweep of n stretches takes O(n log n).
  void add(Bound<Value> from, Bound<Value> to,
           std::vector<Stretch>& uncovered) {
    uncovered.clear();
    auto it = spans_.upper_bound(from.at);
    if (it != spans_.begin() && std::prev(it)->second.to.at >= from.at) {
      --it;
    }
    auto first = it;
    Bound<Value> cursor = from;
    Bound<Value> start = from;
    Bound<Value> end = to;
    for (; it != spans_.end() && it->first <= to.at; ++it) {
      const Span& span = it->second;
      if (span.from.at > cursor.at) {
        uncovered.push_back({cursor, span.from});
      }
      if (span.to.at > cursor.at) {
        cursor = span.to;
      }
      if (span.from.at < start.at) {
        start = span.from;
      }
      if (span.to.at > end.at) {
        end = span.to;
      }
    }
    if (cursor.at < to.at) {
      uncovered.push_back({cursor, to});
    }
    spans_.erase(first, it);
    spans_.emplace(start.at, Span{start, end});
  }

 private:
  struct Span {
    Bound<Value> from;
    Bound<Value> to;
  };
  // Most supporting lines and circles hold one stretch or a few: their
  // nodes come from the buffer here, not the heap. Erased nodes are not
  // given back before the end, so a sweep of n stretches holds n nodes.
  alignas(std::max_align_t) std::byte buffer_[1024];
  std::pmr::monotonic_buffer_resource memory_{buffer_, sizeof buffer_};
  std::pmr::map<double, Span> spans_{&memory_};
};

// Sorts the members by key and calls cluster on each run whose keys lie
// within `span` of the run's first: greedy, so that no run is wider than
// `span`, however many members lie close together. Runs are sorted in
// place, never copied.
template <typename Member, typename Key, typename Cluster>
void forEachRun(std::span<Member> members, Key key, double span,
                Cluster cluster) {
  std::sort(members.begin(), members.end(),
            [&](const Member& a, const Member& b) { return key(a) < key(b); });
  size_t first = 0;
  while (first < members.size()) {
    size_t last = first + 1;
    while (last < members.size() &&
           key(members[last]) - key(members[first]) <= span) {
      ++last;
    }
    cluster(members.subspan(first, last - first));
    first = last;
  }
}

// How far an arc turns, in [0, 360]: a full turn only where its angles are
// equal modulo 360 exactly, and never more than a turn, however large the
// angles.
double sweepDegrees(double start, double end) {
  if (isFullTurn(start, end)) {
    return 360;
  }
  return normalizedDegrees(normalizedDegrees(end) - normalizedDegrees(start));
}

// What became of one entity.
enum class Fate : std::uint8_t { kept, drawnBefore, zeroLength, cutDown };

// A line or straight polyline segment, its ends in the order of a direction
// of its supporting line that points right (or up).
struct LinePiece {
  double angle = 0;   // of that direction, within a half turn
  double offset = 0;  // of the line from the middle of the drawing
  Vec2 first;
  Vec2 last;
  size_t shape = 0;
  std::uint32_t segment = wholeEntity;
  bool reversed = false;  // drawn from last to first
};

// An arc, circle or bulged polyline segment.
struct ArcPiece {
  Vec2 centre;
  double radius = 0;
  double startDegrees = 0;
  double endDegrees = 0;
  size_t shape = 0;
  std::uint32_t segment = wholeEntity;
  bool circle = false;
};

// An arc, circle or bulged polyline segment as the sort by centres sees it;
// the rest of it is worked out again from the held drawing where it has
// neighbours to be swept with.
struct ArcKey {
  double x = 0;  // of the centre
  size_t shape = 0;
  std::uint32_t segment = wholeEntity;
  bool keptAlone = false;  // swept on its own, it stays as it is
};

// An angle as the input gives it; `turn` marks the ends of the turn
// [0, 360] where an arc is split, which no input gives.
struct Angle {
  double degrees = 0;
  bool turn = false;
};

// A line, arc or circle in place of part of an entity.
struct Replacement {
  size_t shape = 0;
  DrawnShape piece;
};

// What is left of a polyline segment drawn in part before: lines and arcs
// in the segment's own direction, or nothing.
struct SegmentCut {
  size_t shape = 0;
  std::uint32_t segment = 0;
  std::vector<DrawnShape> pieces;
};

// Polyline segments first, then entities in drawing order.
template <typename Piece>
bool drawnEarlier(const Piece& a, const Piece& b) {
  bool aFixed = a.segment != wholeEntity;
  bool bFixed = b.segment != wholeEntity;
  if (aFixed != bFixed) {
    return aFixed;
  }
  return a.shape != b.shape ? a.shape < b.shape : a.segment < b.segment;
}

class Remover {
 public:
  Remover(const HeldDrawing& drawing, double join)
      : drawing_(drawing),
        join_(join),
        fates_(drawing.size(), Fate::kept),
        zeroSegments_(drawing.size(), false) {}

  DoublesSummary run(ShapeSink& out);

 private:
  void collect(std::vector<LinePiece>& lines, std::vector<ArcKey>& arcs);
  void addLine(std::vector<LinePiece>& lines, Vec2 p, Vec2 q, size_t shape,
               std::uint32_t segment);
  template <typename AddArc>
  void collectPolyline(std::vector<LinePiece>& lines, size_t k, AddArc addArc);
  ArcPiece arcPiece(size_t shape, std::uint32_t segment) const;
  void sweepNearLines(std::span<LinePiece> run);
  void sweepLines(std::span<LinePiece> run);
  void sweepColumn(std::span<const ArcKey> column);
  void sweepArcs(std::span<ArcPiece> run);
  bool cutArc(const ArcPiece& piece, double joinDegrees,
              CoveredStretches<Angle>& covered);
  void settle(size_t shape, std::uint32_t segment,
              const std::vector<DrawnShape>& pieces, bool whole);
  bool writeCutPolyline(size_t shape, std::span<const SegmentCut> cuts,
                        ShapeSink& out) const;

  const HeldDrawing& drawing_;
  double join_;
  std::vector<Fate> fates_;
  // Polylines with a vertex repeated among longer segments: written without
  // the segments it makes.
  std::vector<bool> zeroSegments_;
  std::vector<Replacement> replacements_;
  std::vector<SegmentCut> segmentCuts_;
  Vec2 middle_;
  // Scratch, kept from one piece to the next so as not to be made anew:
  // what is left of the piece being swept, the stretches it leaves
  // uncovered, the arcs of one column of centres, a polyline's pieces
  // while it is read and its vertices while it is written.
  std::vector<DrawnShape> pieces_;
  std::vector<CoveredStretches<Angle>::Stretch> uncovered_;
  std::vector<CoveredStretches<Angle>::Stretch> after_;
  std::vector<CoveredStretches<Vec2>::Stretch> uncoveredLine_;
  std::vector<ArcPiece> column_;
  std::vector<ArcPiece> polylineArcs_;
  std::vector<PolyVertex> vertices_;
};

// Coordinates and radii within this of zero keep every difference,
// length, offset and product the stage works out finite; a shape that
// reaches further, as a line from (1e308, -1e308) to (-1e308, 1e308) does,
// is left as it is, never compared, so that no overflow can take it out.
constexpr double comparableReach = 0x1p1000;

bool isNear(Vec2 p) {
  return std::fabs(p.x) <= comparableReach && std::fabs(p.y) <= comparableReach;
}

// Whether a line, arc or circle can be compared; polylines are checked
// segment by segment as they are read.
bool isComparable(const DrawnShape& shape) {
  if (!isFinite(shape)) {
    return false;
  }
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      return isNear(shape.start) && isNear(shape.end);
    case DrawnShape::Kind::arc:
    case DrawnShape::Kind::circle:
      return isNear(shape.centre) && std::fabs(shape.radius) <= comparableReach;
    case DrawnShape::Kind::polyline:
      break;
  }
  return false;
}

// The radius of the arc a bulge, not zero, makes of a chord `size` long.
double bulgeRadius(double size, double bulge) {
  return size * (1 + bulge * bulge) / (4 * std::fabs(bulge));
}

// The arc of a bulged polyline segment from `from` to `to`, `size` long.
ArcPiece bulgedSegment(const PolyVertex& from, Vec2 to, double size,
                       size_t shape, std::uint32_t segment) {
  // The centre lies off the chord's middle by (1 - b^2) / (4 b) chords, to
  // the left where the bulge turns counter-clockwise.
  Vec2 chord = to - from.point;
  double b = from.bulge;
  double off = (1 - b * b) / (4 * b);
  Vec2 centre{(from.point.x + to.x) / 2 - off * chord.y,
              (from.point.y + to.y) / 2 + off * chord.x};
  double radius = bulgeRadius(size, b);
  double a = directionDegrees(from.point - centre);
  double e = directionDegrees(to - centre);
  return {centre, radius, b > 0 ? a : e, b > 0 ? e : a, shape, segment, false};
}

ArcPiece Remover::arcPiece(size_t shape, std::uint32_t segment) const {
  if (segment == wholeEntity) {
    DrawnShape held = drawing_.shape(shape);
    return {held.centre,
            held.radius,
            held.startDegrees,
            held.endDegrees,
            shape,
            wholeEntity,
            held.kind == DrawnShape::Kind::circle};
  }
  std::span<const PolyVertex> vertices = drawing_.vertices(shape);
  const PolyVertex& from = vertices[segment];
  Vec2 to = vertices[(segment + 1) % vertices.size()].point;
  return bulgedSegment(from, to, length(to - from.point), shape, segment);
}

void Remover::addLine(std::vector<LinePiece>& lines, Vec2 p, Vec2 q,
                      size_t shape, std::uint32_t segment) {
  LinePiece piece;
  piece.shape = shape;
  piece.segment = segment;
  piece.reversed = q.x < p.x || (q.x == p.x && q.y < p.y);
  piece.first = piece.reversed ? q : p;
  piece.last = piece.reversed ? p : q;
  Vec2 along = piece.last - piece.first;
  double size = length(along);
  Vec2 direction{along.x / size, along.y / size};
  piece.angle = std::atan2(direction.y, direction.x);
  // Measured from the line's first end, so that a line drawn either way
  // round gets the very same key.
  piece.offset = cross(direction, piece.first - middle_);
  lines.push_back(piece);
}

void Remover::collect(std::vector<LinePiece>& lines,
                      std::vector<ArcKey>& arcs) {
  // The middle of the drawing's lines, and how far they reach from it.
  constexpr double infinity = std::numeric_limits<double>::infinity();
  double low[2] = {infinity, infinity};
  double high[2] = {-infinity, -infinity};
  auto extend = [&](Vec2 p) {
    if (isNear(p)) {
      low[0] = std::min(low[0], p.x);
      low[1] = std::min(low[1], p.y);
      high[0] = std::max(high[0], p.x);
      high[1] = std::max(high[1], p.y);
    }
  };
  // Room for every arc at once, counted on the way: the keys are most of
  // the stage's memory, and a vector that doubles would hold up to three
  // times as much while it grows.
  size_t mostArcs = 0;
  for (size_t k = 0; k < drawing_.size(); ++k) {
    switch (drawing_.kind(k)) {
      case DrawnShape::Kind::line:
        extend(drawing_.lineStart(k));
        extend(drawing_.lineEnd(k));
        break;
      case DrawnShape::Kind::polyline:
        for (const PolyVertex& vertex : drawing_.vertices(k)) {
          extend(vertex.point);
          mostArcs += vertex.bulge != 0;
        }
        break;
      case DrawnShape::Kind::arc:
      case DrawnShape::Kind::circle:
        ++mostArcs;
        break;
    }
  }
  if (low[0] <= high[0]) {
    middle_ = {low[0] / 2 + high[0] / 2, low[1] / 2 + high[1] / 2};
  }
  arcs.reserve(mostArcs);
  auto addArc = [&](const ArcPiece& piece) {
    double joinDegrees = join_ / std::fabs(piece.radius) * (180 / pi);
    CoveredStretches<Angle> alone;
    arcs.push_back({piece.centre.x, piece.shape, piece.segment,
                    cutArc(piece, joinDegrees, alone)});
  };
  for (size_t k = 0; k < drawing_.size(); ++k) {
    if (drawing_.kind(k) == DrawnShape::Kind::polyline) {
      collectPolyline(lines, k, addArc);
      continue;
    }
    DrawnShape shape = drawing_.shape(k);
    if (!isComparable(shape)) {
      continue;  // left as it is
    }
    if (shape.kind == DrawnShape::Kind::line) {
      if (length(shape.end - shape.start) <= join_) {
        fates_[k] = Fate::zeroLength;
      } else {
        addLine(lines, shape.start, shape.end, k, wholeEntity);
      }
      continue;
    }
    bool circle = shape.kind == DrawnShape::Kind::circle;
    double sweep =
        circle ? 360 : sweepDegrees(shape.startDegrees, shape.endDegrees);
    double size = std::fabs(shape.radius) * (sweep * pi / 180);
    if (size <= join_ || 2 * std::fabs(shape.radius) <= join_) {
      fates_[k] = Fate::zeroLength;
    } else {
      addArc({shape.centre, shape.radius, shape.startDegrees, shape.endDegrees,
              k, wholeEntity, circle});
    }
  }
}

// A polyline is compared only where every vertex, and the centre and radius
// of every bulge (that of the last vertex of an open one too), lies near
// enough; its pieces are taken once all of it has been seen to.
template <typename AddArc>
void Remover::collectPolyline(std::vector<LinePiece>& lines, size_t k,
                              AddArc addArc) {
  std::span<const PolyVertex> vertices = drawing_.vertices(k);
  size_t count = vertices.size();
  size_t segments = drawing_.closed(k) ? count : count - 1;
  size_t linesBefore = lines.size();
  polylineArcs_.clear();
  size_t zero = 0;
  bool repeated = false;
  for (size_t s = 0; s < count; ++s) {
    const PolyVertex& from = vertices[s];
    Vec2 to = vertices[(s + 1) % count].point;
    if (!isNear(from.point) || !std::isfinite(from.bulge)) {
      lines.resize(linesBefore);
      return;
    }
    bool segment = count > 1 && s < segments;
    if (!segment && from.bulge == 0) {
      continue;
    }
    double size = length(to - from.point);
    if (from.bulge != 0) {
      double b = from.bulge;
      double g = (1 - b * b) * 0.25 / b;
      Vec2 centre{(from.point.x + to.x) / 2 + g * (from.point.y - to.y),
                  (from.point.y + to.y) / 2 + g * (to.x - from.point.x)};
      if (!isNear(centre) || !(bulgeRadius(size, b) <= comparableReach)) {
        lines.resize(linesBefore);
        return;
      }
    }
    if (!segment) {
      continue;
    }
    auto index = static_cast<std::uint32_t>(s);
    if (size <= join_) {
      ++zero;
      repeated = repeated || (from.point.x == to.x && from.point.y == to.y);
    } else if (from.bulge == 0) {
      addLine(lines, from.point, to, k, index);
    } else {
      polylineArcs_.push_back(bulgedSegment(from, to, size, k, index));
    }
  }
  for (const ArcPiece& piece : polylineArcs_) {
    addArc(piece);
  }
  if (count > 1 && zero == segments) {
    fates_[k] = Fate::zeroLength;
  } else {
    zeroSegments_[k] = repeated;
  }
}

// Records what is left of an entity or a polyline segment: the pieces, or
// nothing.
void Remover::settle(size_t shape, std::uint32_t segment,
                     const std::vector<DrawnShape>& pieces, bool whole) {
  if (whole) {
    return;
  }
  if (segment != wholeEntity) {
    fates_[shape] = Fate::cutDown;
    segmentCuts_.push_back({shape, segment, pieces});
    return;
  }
  if (pieces.empty()) {
    fates_[shape] = Fate::drawnBefore;
    return;
  }
  fates_[shape] = Fate::cutDown;
  for (const DrawnShape& piece : pieces) {
    replacements_.push_back({shape, piece});
  }
}

// The run was grouped by offsets from the middle of the drawing, and far
// from the middle of a vast drawing those lose their digits: lines 50 apart
// can share a run. Offsets from the run's earliest line hold them apart
// again, whatever order the lines come in.
void Remover::sweepNearLines(std::span<LinePiece> run) {
  const LinePiece& earliest =
      *std::min_element(run.begin(), run.end(), drawnEarlier<LinePiece>);
  Vec2 origin = earliest.first;
  Vec2 along = earliest.last - origin;
  double size = length(along);
  Vec2 axis{along.x / size, along.y / size};
  forEachRun(
      run, [&](const LinePiece& p) { return cross(axis, p.first - origin); },
      join_ / 2, [&](std::span<LinePiece> near) { sweepLines(near); });
}

void Remover::sweepLines(std::span<LinePiece> run) {
  std::sort(run.begin(), run.end(), drawnEarlier<LinePiece>);
  // Positions along the direction of the run's first line, from its own
  // start: far from the middle of a vast drawing the doubles are too coarse
  // to hold them.
  Vec2 origin = run.front().first;
  Vec2 along = run.front().last - origin;
  double size = length(along);
  Vec2 axis{along.x / size, along.y / size};
  CoveredStretches<Vec2> covered;
  for (const LinePiece& piece : run) {
    // A piece whose other end leaves the first line's support (their
    // directions differ by a little more than the run's) is no part of it
    // and stays as it is.
    if (std::fabs(cross(axis, piece.first - origin)) > join_ ||
        std::fabs(cross(axis, piece.last - origin)) > join_) {
      continue;
    }
    Bound<Vec2> first{dot(axis, piece.first - origin), piece.first};
    Bound<Vec2> last{dot(axis, piece.last - origin), piece.last};
    covered.add(first, last, uncoveredLine_);
    std::vector<DrawnShape>& pieces = pieces_;
    pieces.clear();
    bool whole = false;
    for (auto [from, to] : uncoveredLine_) {
      if (to.at - from.at <= join_) {
        continue;
      }
      // An end that only touches what came before stays where it was.
      if (from.at - first.at <= join_) {
        from = first;
      }
      if (last.at - to.at <= join_) {
        to = last;
      }
      whole = from.at == first.at && to.at == last.at;
      DrawnShape kept;
      kept.start = piece.reversed ? to.value : from.value;
      kept.end = piece.reversed ? from.value : to.value;
      pieces.push_back(kept);
    }
    if (piece.reversed) {
      std::reverse(pieces.begin(), pieces.end());
    }
    settle(piece.shape, piece.segment, pieces, whole && pieces.size() == 1);
  }
}

// Cuts the piece down to what is not yet covered and covers it: what is
// left of it in pieces_; whether it stays whole, as it was.
bool Remover::cutArc(const ArcPiece& piece, double joinDegrees,
                     CoveredStretches<Angle>& covered) {
  using Stretch = CoveredStretches<Angle>::Stretch;
  double start = piece.circle ? 0 : normalizedDegrees(piece.startDegrees);
  double sweep =
      piece.circle ? 360 : sweepDegrees(piece.startDegrees, piece.endDegrees);
  Bound<Angle> first{start, {piece.startDegrees, piece.circle}};
  Bound<Angle> last{start + sweep, {piece.endDegrees, piece.circle}};
  std::vector<Stretch>& uncovered = uncovered_;
  if (last.at <= 360) {
    covered.add(first, last, uncovered);
  } else {
    // Split where the turn begins again, and joined there afterwards.
    covered.add(first, {360, {360, true}}, uncovered);
    covered.add({0, {0, true}}, {last.at - 360, last.value}, after_);
    size_t from = 0;
    if (!uncovered.empty() && !after_.empty() &&
        uncovered.back().second.value.turn && after_.front().first.value.turn) {
      uncovered.back().second = after_.front().second;
      uncovered.back().second.at += 360;
      from = 1;
    }
    for (size_t k = from; k < after_.size(); ++k) {
      Stretch stretch = after_[k];
      stretch.first.at += 360;
      stretch.second.at += 360;
      uncovered.push_back(stretch);
    }
  }
  if (piece.circle && uncovered.size() > 1 &&
      uncovered.front().first.value.turn &&
      uncovered.back().second.value.turn) {
    // A circle's stretch across 0 degrees is one arc.
    uncovered.back().second = uncovered.front().second;
    uncovered.back().second.at += 360;
    uncovered.erase(uncovered.begin());
  }
  pieces_.clear();
  bool whole = false;
  for (auto [from, to] : uncovered) {
    if (to.at - from.at <= joinDegrees) {
      continue;
    }
    if (!piece.circle && from.at - first.at <= joinDegrees) {
      from = first;
    }
    if (!piece.circle && last.at - to.at <= joinDegrees) {
      to = last;
    }
    whole = piece.circle
                ? from.value.turn && to.value.turn && to.at - from.at == 360
                : from.at == first.at && to.at == last.at;
    DrawnShape kept;
    kept.kind = DrawnShape::Kind::arc;
    kept.centre = piece.centre;
    kept.radius = piece.radius;
    kept.startDegrees = from.value.degrees;
    kept.endDegrees = to.value.degrees;
    pieces_.push_back(kept);
  }
  return whole && pieces_.size() == 1;
}

void Remover::sweepArcs(std::span<ArcPiece> run) {
  std::sort(run.begin(), run.end(), drawnEarlier<ArcPiece>);
  double radius = std::fabs(run.front().radius);
  double joinDegrees = join_ / radius * (180 / pi);
  CoveredStretches<Angle> covered;
  for (const ArcPiece& piece : run) {
    bool whole = cutArc(piece, joinDegrees, covered);
    settle(piece.shape, piece.segment, pieces_, whole);
  }
}

// The arcs whose centres lie close in x: by centres close in y, then by
// radii, each run swept. An arc alone, that stays as it was when swept on
// its own, needs nothing more.
void Remover::sweepColumn(std::span<const ArcKey> column) {
  if (column.size() == 1 && column.front().keptAlone) {
    return;
  }
  column_.clear();
  for (const ArcKey& key : column) {
    column_.push_back(arcPiece(key.shape, key.segment));
  }
  forEachRun(
      std::span(column_), [](const ArcPiece& p) { return p.centre.y; },
      join_ / 2,
      [&](std::span<ArcPiece> centre) {
        forEachRun(
            centre, [](const ArcPiece& p) { return std::fabs(p.radius); },
            join_ / 2, [&](std::span<ArcPiece> run) { sweepArcs(run); });
      });
}

// A polyline that lost stretches to what was drawn before: what is left of
// it as polylines, each run of segments and pieces that meet end to end one
// polyline (across the closing vertex of a closed one too), and what is left
// of a bulged segment cut down as arcs. A segment between two equal
// vertices goes, and a closed polyline that loses only such segments stays
// closed; other segments shorter than the join distance go with the run
// they continue. Returns whether anything is left.
bool Remover::writeCutPolyline(size_t shape, std::span<const SegmentCut> cuts,
                               ShapeSink& out) const {
  DrawnShape held = drawing_.shape(shape);
  const std::vector<PolyVertex>& vertices = held.vertices();
  size_t count = vertices.size();
  size_t segments = held.closed ? count : count - 1;
  std::vector<std::vector<PolyVertex>> runs;
  std::vector<DrawnShape> arcs;
  std::vector<PolyVertex> run;
  auto flush = [&] {
    if (run.size() > 1) {
      runs.push_back(std::move(run));
    }
    run.clear();
  };
  auto meets = [&](Vec2 at) {
    return !run.empty() && run.back().point.x == at.x &&
           run.back().point.y == at.y;
  };
  auto extend = [&](Vec2 from, double bulge, Vec2 to) {
    if (!meets(from)) {
      flush();
      run.push_back({from, 0});
    }
    run.back().bulge = bulge;
    run.push_back({to, 0});
  };
  auto cut = cuts.begin();
  for (size_t s = 0; s < segments; ++s) {
    const PolyVertex& from = vertices[s];
    Vec2 to = vertices[(s + 1) % count].point;
    if (cut == cuts.end() || cut->segment != s) {
      bool repeated = from.point.x == to.x && from.point.y == to.y;
      if (!repeated && (length(to - from.point) > join_ || meets(from.point))) {
        extend(from.point, from.bulge, to);
      }
      continue;
    }
    for (const DrawnShape& piece : cut->pieces) {
      if (piece.kind == DrawnShape::Kind::line) {
        extend(piece.start, 0, piece.end);
      } else {
        flush();
        arcs.push_back(piece);
      }
    }
    if (cut->pieces.empty()) {
      flush();
    }
    ++cut;
  }
  flush();
  if (held.closed && runs.size() > 1) {
    Vec2 start = runs.front().front().point;
    Vec2 end = runs.back().back().point;
    if (start.x == end.x && start.y == end.y) {
      runs.back().pop_back();  // the point the first run starts at
      runs.back().insert(runs.back().end(), runs.front().begin(),
                         runs.front().end());
      runs.erase(runs.begin());
    }
  }
  if (held.closed && runs.size() == 1 && arcs.empty() &&
      runs.front().front().point.x == runs.front().back().point.x &&
      runs.front().front().point.y == runs.front().back().point.y) {
    runs.front().pop_back();
    out.polyline(runs.front(), true);
    return true;
  }
  for (const std::vector<PolyVertex>& part : runs) {
    out.polyline(part, false);
  }
  for (const DrawnShape& arc : arcs) {
    redraw(arc, out);
  }
  return !runs.empty() || !arcs.empty();
}

// Directions are angles in (-pi/2, pi/2], so a line a hair off the
// vertical one way lies at the far end of that range from one a hair off it
// the other way, and the two would never meet in a run. The half turn is
// cut instead where the directions leave their widest gap, and the lines
// before the cut are turned round (ends, offset and all) to follow on after
// the last.
void turnAtWidestGap(std::vector<LinePiece>& lines) {
  if (lines.size() < 2) {
    return;
  }
  std::sort(
      lines.begin(), lines.end(),
      [](const LinePiece& a, const LinePiece& b) { return a.angle < b.angle; });
  size_t cut = 0;
  double widest = lines.front().angle + pi - lines.back().angle;
  for (size_t i = 1; i < lines.size(); ++i) {
    double gap = lines[i].angle - lines[i - 1].angle;
    if (gap > widest) {
      widest = gap;
      cut = i;
    }
  }
  for (size_t i = 0; i < cut; ++i) {
    LinePiece& piece = lines[i];
    piece.angle += pi;
    std::swap(piece.first, piece.last);
    piece.reversed = !piece.reversed;
    piece.offset = -piece.offset;
  }
}

DoublesSummary Remover::run(ShapeSink& out) {
  std::vector<LinePiece> lines;
  std::vector<ArcKey> arcs;
  collect(lines, arcs);
  double reach = 0;
  for (const LinePiece& piece : lines) {
    reach = std::max(
        {reach, length(piece.first - middle_), length(piece.last - middle_)});
  }
  double turnSpan = join_ / (2 * std::max(reach, join_));
  turnAtWidestGap(lines);
  forEachRun(
      std::span(lines), [](const LinePiece& p) { return p.angle; }, turnSpan,
      [&](std::span<LinePiece> direction) {
        forEachRun(
            direction, [](const LinePiece& p) { return p.offset; }, join_ / 2,
            [&](std::span<LinePiece> run) { sweepNearLines(run); });
      });
  lines = {};
  forEachRun(
      std::span(arcs), [](const ArcKey& p) { return p.x; }, join_ / 2,
      [&](std::span<ArcKey> column) { sweepColumn(column); });
  arcs = {};
  std::stable_sort(replacements_.begin(), replacements_.end(),
                   [](const Replacement& a, const Replacement& b) {
                     return a.shape < b.shape;
                   });
  // Each segment lies in one run, so is cut once at most.
  std::sort(segmentCuts_.begin(), segmentCuts_.end(),
            [](const SegmentCut& a, const SegmentCut& b) {
              return a.shape != b.shape ? a.shape < b.shape
                                        : a.segment < b.segment;
            });
  auto segmentCut = segmentCuts_.begin();
  DoublesSummary summary;
  auto replacement = replacements_.begin();
  for (size_t k = 0; k < drawing_.size(); ++k) {
    DrawnShape::Kind kind = drawing_.kind(k);
    switch (fates_[k]) {
      case Fate::kept:
        if (zeroSegments_[k]) {
          writeCutPolyline(k, {}, out);
          ++summary.zeroLength;
          break;
        }
        if (kind == DrawnShape::Kind::polyline) {
          std::span<const PolyVertex> held = drawing_.vertices(k);
          vertices_.assign(held.begin(), held.end());
          out.polyline(vertices_, drawing_.closed(k));
          break;
        }
        redraw(drawing_.shape(k), out);
        break;
      case Fate::zeroLength:
        ++summary.zeroLength;
        break;
      case Fate::drawnBefore:
        ++(kind == DrawnShape::Kind::line  ? summary.lines
           : kind == DrawnShape::Kind::arc ? summary.arcs
                                           : summary.circles);
        break;
      case Fate::cutDown:
        if (kind == DrawnShape::Kind::polyline) {
          auto first = segmentCut;
          while (segmentCut != segmentCuts_.end() && segmentCut->shape == k) {
            ++segmentCut;
          }
          bool left = writeCutPolyline(
              k, std::span<const SegmentCut>(first, segmentCut), out);
          ++(left ? summary.overlaps : summary.polylines);
          break;
        }
        ++summary.overlaps;
        for (; replacement != replacements_.end() && replacement->shape == k;
             ++replacement) {
          redraw(replacement->piece, out);
        }
        break;
    }
  }
  return summary;
}

}  // namespace

void DoublesSummary::print(std::ostream& out,
                           const std::string& program) const {
  if (total() == 0) {
    return;
  }
  std::vector<std::string> twice;
  if (lines) {
    twice.push_back(countOf(lines, "line", "lines"));
  }
  if (arcs) {
    twice.push_back(countOf(arcs, "arc", "arcs"));
  }
  if (circles) {
    twice.push_back(countOf(circles, "circle", "circles"));
  }
  if (polylines) {
    twice.push_back(countOf(polylines, "polyline", "polylines"));
  }
  std::vector<std::string> parts;
  if (!twice.empty()) {
    std::string text;
    for (size_t k = 0; k < twice.size(); ++k) {
      text += k == 0 ? "" : k + 1 < twice.size() ? ", " : " and ";
      text += twice[k];
    }
    parts.push_back(text + " drawn twice");
  }
  if (overlaps) {
    parts.push_back(countOf(overlaps, "overlap", "overlaps"));
  }
  if (zeroLength) {
    parts.push_back(
        countOf(zeroLength, "piece of zero length", "pieces of zero length"));
  }
  out << program << ": removed";
  for (size_t k = 0; k < parts.size(); ++k) {
    out << (k == 0 ? " " : k + 1 < parts.size() ? ", " : " and ") << parts[k];
  }
  out << '\n';
}

DoublesSummary writeDrawnOnce(const HeldDrawing& drawing, double join,
                              ShapeSink& out) {
  return Remover(drawing, join).run(out);
}

}  // namespace dxfprep
