/*
 * Boxes every shape before handing it on unchanged to the next sink, and keeps enough about it to
 * judge the whole drawing afterwards. The entity set by drawing() is what later shapes are
 * recorded under, so it has to be set before they come. Shapes feed two boxes: one of the linework
 * itself, one of every position written, which checkShift tests. The sides and farthest pieces
 * gathered along the way serve farLinework, which, like checkShift, tells about the whole only
 * once the last shape is in.
 */
#include "entities/extents_survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "entities/block_count.h"
#include "output/dat_format.h"

namespace dxfprep {
namespace {

// The pieces named on each side, and in the warning.
constexpr size_t farthestNamed = 3;

// How far out a box reaches on a side (0 low x, 1 high x, 2 low y, 3 high
// y): the larger, the farther.
double outwards(const Extents& box, int side) {
  // The low sides are negated so that one "greater than" serves all four: a low x of -50 gives 50
  // and beats a low x of 20, which gives -20.
  switch (side) {
    case 0:
      return -box.low.x;
    case 1:
      return box.high.x;
    case 2:
      return -box.low.y;
    default:
      return box.high.y;
  }
}

// The value of the sorted order's place `rank` (nth_element: linear).
double ranked(std::vector<double>& values, size_t rank) {
  // Reorders the values in place but loses none, so the same vector can be asked for another rank.
  // The rank must be below the size.
  std::nth_element(values.begin(), values.begin() + rank, values.end());
  return values[rank];
}

}  // namespace

void Extents::widen(Vec2 point) {
  // The first point sets both corners; otherwise the initial (0, 0) would be drawn into the box.
  if (empty) {
    low = high = point;
    empty = false;
    return;
  }
  low = {std::fmin(low.x, point.x), std::fmin(low.y, point.y)};
  high = {std::fmax(high.x, point.x), std::fmax(high.y, point.y)};
}

void Extents::add(const Extents& other) {
  // An empty box still holds corners at (0, 0), which must not count as points.
  if (!other.empty) {
    add(other.low);
    add(other.high);
  }
}

std::string DrawnFor::text() const {
  std::string text =
      kind + " on layer " + quoted(layer) + " (" + placeText(place);
  if (!blocks.empty()) {
    text += ", in the blocks " + blockChainText(blocks);
  }
  return text + ")";
}

Extents arcExtents(Vec2 centre, double radius, double startDegrees,
                   double endDegrees) {
  // Far-out angles within a turn first, as the writer writes them: the
  // differences with the axes' angles would lose the turn.
  startDegrees = withinTurnDegrees(startDegrees);
  endDegrees = withinTurnDegrees(endDegrees);
  Extents box;
  for (double degrees : {startDegrees, endDegrees}) {
    CosSin at = cosSinDegrees(degrees);
    box.add(Vec2{centre.x + radius * at.c, centre.y + radius * at.s});
  }
  double sweep = sweepDegrees(startDegrees, endDegrees);
  const Vec2 axes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int quarter = 0; quarter < 4; ++quarter) {
    // An axis is crossed when its angle, counted counter-clockwise from the start, lies within the
    // sweep. From 350 to 100 degrees the sweep is 110: the axes at 0 and 90 lie 10 and 100 on and
    // are added, those at 180 and 270 lie 190 and 280 on and are not.
    if (normalizedDegrees(90.0 * quarter - startDegrees) <= sweep) {
      box.add(centre + radius * axes[quarter]);
    }
  }
  return box;
}

Extents bulgeExtents(Vec2 from, Vec2 to, double bulge) {
  Extents box;
  box.add(from);
  box.add(to);
  Vec2 chord = to - from;
  double chordLength = length(chord);
  if (bulge == 0 || chordLength == 0) {
    return box;
  }
  // The centre and radius without squaring the bulge, which may be large.
  double g = (1 / bulge - bulge) * 0.25;
  // The chord's midpoint, moved by g times the chord turned a quarter left. From (0, 0) to (2, 0)
  // with bulge 0.5, g is 0.375, the centre (1, 0.75) and the radius 1.25, so the arc's lowest
  // point is (1, -0.5).
  Vec2 centre{(from.x + to.x) / 2 + g * (from.y - to.y),
              (from.y + to.y) / 2 + g * (to.x - from.x)};
  double radius = chordLength * (1 / std::fabs(bulge) + std::fabs(bulge)) / 4;
  // A bulge as small as 1e-310 makes 1 / bulge infinite; the box then stays that of the two ends.
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) ||
      !std::isfinite(radius)) {
    return box;
  }
  // A point of the circle is on the arc where it lies on the bulge's side
  // of the chord: to the right of it for a counter-clockwise arc.
  const Vec2 axes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (Vec2 axis : axes) {
    Vec2 point = centre + radius * axis;
    if (bulge * cross(chord, point - from) < 0) {
      box.add(point);
    }
  }
  return box;
}

ExtentsSurvey::ExtentsSurvey(ShapeSink& out) : out_(out) {}

void ExtentsSurvey::drawing(const std::string& kind, const std::string& layer,
                            InputPlace place,
                            const std::vector<std::string>& blocks) {
  kind_ = kind;
  layer_ = layer;
  place_ = place;
  // Only the address is kept: the vector must outlive the shapes that follow.
  blocks_ = &blocks;
}

void ExtentsSurvey::notePosition(Vec2 point) {
  bool first = positions_.empty;
  Extents before = positions_;
  positions_.add(point);
  // Compared with the box before the point, so a side is renamed only when it really moves; on a
  // tie the earlier entity stays.
  const bool moved[] = {first || positions_.low.x < before.low.x,
                        first || positions_.high.x > before.high.x,
                        first || positions_.low.y < before.low.y,
                        first || positions_.high.y > before.high.y};
  for (int side = 0; side < 4; ++side) {
    if (moved[side]) {
      atPositionSide_[side] = {kind_, layer_, place_,
                               blocks_ ? *blocks_ : std::vector<std::string>()};
    }
  }
}

void ExtentsSurvey::remember(std::vector<Piece>& farthest, const Extents& box,
                             int side) {
  double out = outwards(box, side);
  // The list is sorted, so its last piece is the one to beat. Returning here spares most pieces
  // the copying of names; a tie keeps the earlier piece.
  if (farthest.size() == farthestNamed &&
      !(out > outwards(farthest.back().box, side))) {
    return;
  }
  Piece piece{
      box,
      pieces_,
      {kind_, layer_, place_, blocks_ ? *blocks_ : std::vector<std::string>()}};
  auto place = std::find_if(
      farthest.begin(), farthest.end(),
      [&](const Piece& other) { return out > outwards(other.box, side); });
  farthest.insert(place, std::move(piece));
  if (farthest.size() > farthestNamed) {
    farthest.pop_back();
  }
}

void ExtentsSurvey::note(const Extents& box) {
  // Counted first, so serials start at 1, and the piece carries the same serial on every side's
  // list.
  ++pieces_;
  extents_.add(box);
  notePosition(box.low);
  notePosition(box.high);
  sidesX_.push_back(box.low.x);
  sidesX_.push_back(box.high.x);
  sidesY_.push_back(box.low.y);
  sidesY_.push_back(box.high.y);
  for (int side = 0; side < 4; ++side) {
    remember(farthest_[side], box, side);
  }
}

void ExtentsSurvey::line(Vec2 start, Vec2 end) {
  Extents box;
  box.add(start);
  box.add(end);
  note(box);
  out_.line(start, end);
}

void ExtentsSurvey::arc(Vec2 centre, double radius, double startDegrees,
                        double endDegrees) {
  note(arcExtents(centre, radius, startDegrees, endDegrees));
  // The centre is written out but is no linework: it can widen the positions, never the extents.
  notePosition(centre);
  out_.arc(centre, radius, startDegrees, endDegrees);
}

void ExtentsSurvey::circle(Vec2 centre, double radius) {
  Extents box;
  box.add(centre - Vec2{radius, radius});
  box.add(centre + Vec2{radius, radius});
  note(box);
  notePosition(centre);
  out_.circle(centre, radius);
}

void ExtentsSurvey::polyline(const std::vector<PolyVertex>& vertices,
                             bool closed) {
  if (!vertices.empty()) {
    Extents box;
    // Four vertices make three segments open and four closed, the last back to the first. Without
    // the check for an empty list, 0 - 1 would wrap round.
    size_t segments = closed ? vertices.size() : vertices.size() - 1;
    // A lone vertex of an open polyline has no segment, yet must give a box that is not empty.
    box.add(vertices.front().point);
    for (size_t i = 0; i < segments; ++i) {
      const PolyVertex& from = vertices[i];
      const PolyVertex& to = vertices[(i + 1) % vertices.size()];
      box.add(bulgeExtents(from.point, to.point, from.bulge));
    }
    note(box);
  }
  out_.polyline(vertices, closed);
}

void ExtentsSurvey::checkShift(Vec2 offset) const {
  if (positions_.empty) {
    return;
  }
  // Testing the outermost values is enough: the same offset is taken from all, so whatever lies
  // between them stays finite too.
  const double moved[] = {
      positions_.low.x - offset.x, positions_.high.x - offset.x,
      positions_.low.y - offset.y, positions_.high.y - offset.y};
  for (int side = 0; side < 4; ++side) {
    if (std::isfinite(moved[side])) {
      continue;
    }
    const DrawnFor& at = atPositionSide_[side];
    std::string where =
        at.blocks.empty() ? ""
                          : ", drawing the blocks " + blockChainText(at.blocks);
    throw errorAt(at.place, at.kind +
                                ": a coordinate goes beyond the range of a "
                                "double when the part is moved (--origin)" +
                                where);
  }
}

std::optional<std::string> ExtentsSurvey::farLinework() {
  if (pieces_ == 0) {
    return std::nullopt;
  }
  // The central 98 %: as many of the sides left out at each end as make
  // 1 % of them, none where there are fewer than 100.
  size_t dropped = sidesX_.size() / 100;
  // 60 pieces give 120 sides: one is dropped at each end and ranks 1 to 118 remain. Below 100
  // sides the central box equals the whole, so there is no warning.
  size_t last = sidesX_.size() - 1 - dropped;
  Extents central;
  central.add(Vec2{ranked(sidesX_, dropped), ranked(sidesY_, dropped)});
  central.add(Vec2{ranked(sidesX_, last), ranked(sidesY_, last)});
  double centralSize = std::fmax(central.width(), central.height());
  double allSize = std::fmax(extents_.width(), extents_.height());
  if (!(allSize > 100 * centralSize)) {
    return std::nullopt;
  }
  // The pieces that reach farthest out of the central part are among those
  // that reach farthest on one side.
  struct Far {
    double reach;
    const Piece* piece;
  };
  std::vector<Far> far;
  for (const std::vector<Piece>& side : farthest_) {
    for (const Piece& piece : side) {
      const Extents& box = piece.box;
      double reach = std::fmax(
          std::fmax(central.low.x - box.low.x, box.high.x - central.high.x),
          std::fmax(central.low.y - box.low.y, box.high.y - central.high.y));
      // One piece may stand on several sides' lists; its serial keeps it from being named twice.
      bool seen = std::any_of(far.begin(), far.end(), [&](const Far& other) {
        return other.piece->serial == piece.serial;
      });
      if (!seen && reach > centralSize) {
        far.push_back({reach, &piece});
      }
    }
  }
  // Equal reaches go by drawing order, so the same drawing gives the same warning.
  std::sort(far.begin(), far.end(), [](const Far& a, const Far& b) {
    return a.reach != b.reach ? a.reach > b.reach
                              : a.piece->serial < b.piece->serial;
  });
  std::string text = "linework far from the rest: all of it spans " +
                     sizeText(extents_) + ", the central 98 % of its pieces " +
                     sizeText(central) + "; farthest out: ";
  for (size_t i = 0; i < far.size() && i < farthestNamed; ++i) {
    text += (i == 0 ? "" : ", ") + far[i].piece->drawnFor.text();
  }
  return text;
}

std::string extentNumber(double value) {
  // The first call only measures: a large double written with %f can take over 300 digits.
  int size = std::snprintf(nullptr, 0, "%.*f", realFieldDecimals, value);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", realFieldDecimals, value);
  text.pop_back();
  // Only zeros after a point may go, or "100" would become "1".
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  // A tiny negative value rounds to "-0.000" and is stripped to "-0".
  return text == "-0" ? "0" : text;
}

std::string sizeText(const Extents& box) {
  // Ends near the two ends of the range of doubles are farther apart than a
  // double holds.
  auto span = [](double size) {
    return std::isfinite(size)
               ? extentNumber(size)
               : "more than " +
                     extentNumber(std::numeric_limits<double>::max());
  };
  return span(box.width()) + " x " + span(box.height());
}

}  // namespace dxfprep
