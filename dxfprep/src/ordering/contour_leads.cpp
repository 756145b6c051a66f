#include "ordering/contour_leads.h"

#include <algorithm>
#include <cmath>

#include "base/angles.h"
#include "ordering/path_crossing.h"

namespace dxfprep {
namespace {

// The tries of a lead: its full size, then halved up to three times.
constexpr int sizesTried = 4;

// The part of a lead that is tested for room: all of it but a millionth at
// the end that lies on its contour, which it touches there by design.
constexpr double touchingPart = 1e-6;

Vec2 leftOf(Vec2 direction) {
  return {-direction.y, direction.x};
}

// The angle from u to v, turning the way in which the scrap side lies
// from the contour's forward direction: clockwise where it lies on the
// right. From 0 up to a full turn.
double angleTowardsScrap(Vec2 u, Vec2 v, bool scrapLeft) {
  double angle = std::atan2(scrapLeft ? cross(u, v) : cross(v, u), dot(u, v));
  return angle < 0 ? angle + 2 * pi : angle;
}

// Whether a lead that leaves the contour's point in the direction `away`
// enters the scrap side there: the wedge between the contour's way on
// (`onward`) and its way back (`back`) on the scrap side. At a corner the
// wedge is narrower or wider than a half turn; a lead outside it would cut
// into the part next to the point, which no test of crossings away from the
// point sees.
bool entersScrap(Vec2 away, Vec2 onward, Vec2 back, bool scrapLeft) {
  constexpr double margin = 1e-9;
  double wedge = angleTowardsScrap(onward, back, scrapLeft);
  double lead = angleTowardsScrap(onward, away, scrapLeft);
  return lead > margin && lead < wedge - margin;
}

// The part of a segment from fraction `from` to fraction `to` of its way.
Segment partOf(const Segment& segment, double from, double to) {
  if (!segment.isArc()) {
    Vec2 way = segment.to - segment.from;
    return {segment.from + from * way, segment.from + to * way, 0};
  }
  Circle circle = circleOf(segment);
  double angle = 4 * std::atan(segment.bulge);
  Vec2 radius = segment.from - circle.centre;
  auto at = [&](double fraction) {
    double c = std::cos(angle * fraction);
    double s = std::sin(angle * fraction);
    return circle.centre +
           Vec2{c * radius.x - s * radius.y, s * radius.x + c * radius.y};
  };
  return {at(from), at(to), std::tan(angle * (to - from) / 4)};
}

// A quarter turn, counter-clockwise where the scrap lies on the left.
double quarterBulge(bool scrapLeft) {
  double bulge = std::tan(pi / 8);
  return scrapLeft ? bulge : -bulge;
}

}  // namespace

Segment straightLeadIn(Vec2 at, Vec2 normal, double length) {
  return {at + length * normal, at, 0};
}

Segment straightLeadOut(Vec2 at, Vec2 normal, double length) {
  return {at, at + length * normal, 0};
}

// The lead-in's circle has its centre one radius to the scrap side of the
// point; a quarter turn before the point its radius points back along the
// tangent.
Segment arcLeadIn(Vec2 at, Vec2 tangent, Vec2 normal, double radius,
                  bool scrapLeft) {
  Vec2 start = at + radius * normal - radius * tangent;
  return {start, at, quarterBulge(scrapLeft)};
}

Segment arcLeadOut(Vec2 at, Vec2 tangent, Vec2 normal, double radius,
                   bool scrapLeft) {
  Vec2 end = at + radius * normal + radius * tangent;
  return {at, end, quarterBulge(scrapLeft)};
}

LeadPlacer::LeadPlacer(const Contours& contours, const LeadOptions& options,
                       double join)
    : options_(options), join_(join) {
  std::vector<Box> boxes;
  for (size_t c = 0; c < contours.size(); ++c) {
    Path path = contours.path(c);
    size_t count = segmentCount(path);
    for (size_t i = 0; i < count; ++i) {
      segments_.push_back(segmentAt(path, i));
      boxes.push_back(segmentBox(segments_.back()));
    }
  }
  tree_.emplace(std::move(boxes));
  double largest = std::max({options.inLength, options.inRadius,
                             options.outLength, options.outRadius});
  square_ = largest > 0 ? 2 * largest : 1;
}

// Beyond a million million squares from the origin the squares are the
// outermost ones: far linework shares them, and nothing is missed.
int64_t LeadPlacer::squareOf(double coordinate) const {
  constexpr double outermost = 1e12;
  double square = std::floor(coordinate / square_);
  return static_cast<int64_t>(std::clamp(square, -outermost, outermost));
}

template <typename Visit>
void LeadPlacer::forSquares(const Box& box, Visit visit) const {
  int64_t lowX = squareOf(box.minX);
  int64_t highX = squareOf(box.maxX);
  int64_t lowY = squareOf(box.minY);
  int64_t highY = squareOf(box.maxY);
  for (int64_t x = lowX; x <= highX; ++x) {
    for (int64_t y = lowY; y <= highY; ++y) {
      visit(static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^
            static_cast<uint64_t>(y));
    }
  }
}

void LeadPlacer::keep(const PlacedLeads& leads) {
  for (const PlacedLead* lead : {&leads.in, &leads.out}) {
    if (!lead->segment) {
      continue;
    }
    uint32_t index = static_cast<uint32_t>(kept_.size());
    kept_.push_back(*lead->segment);
    forSquares(segmentBox(*lead->segment),
               [&](uint64_t key) { keptIn_[key].push_back(index); });
  }
}

// Exact tests of crossing miss a lead that runs along other linework, as an
// arc lead of a round hole's own radius runs along the hole; its middle and
// its free end must also keep clear of the linework by the join distance,
// within which the output's ends meet and a piece counts as drawn twice,
// and by a millionth of its size. Where more pieces lie near a lead than a
// drawing has anywhere but in a pile of linework drawn over and over, or
// in a nest of many rings, it has no room at any size: so the work of each
// lead stays bounded.
LeadPlacer::Room LeadPlacer::hasRoom(const Segment& lead,
                                     bool endsOnContour) const {
  constexpr long mostNear = 1024;
  Segment tested = endsOnContour ? partOf(lead, 0, 1 - touchingPart)
                                 : partOf(lead, touchingPart, 1);
  Vec2 middle = partOf(lead, 0.5, 1).from;
  Vec2 free = endsOnContour ? lead.from : lead.to;
  double clearance =
      std::max(join_, touchingPart * length(lead.to - lead.from));
  Box near = segmentBox(tested);
  near.add(Vec2{near.minX - clearance, near.minY - clearance});
  near.add(Vec2{near.maxX + clearance, near.maxY + clearance});
  long looked = 0;
  bool room = true;
  auto clear = [&](const Segment& other) {
    room = ++looked <= mostNear && !segmentsMeet(tested, other) &&
           distanceToSegment(middle, other) > clearance &&
           distanceToSegment(free, other) > clearance;
    return room;
  };
  // The leads kept lie where leads go, and meet a lead soonest.
  if (!kept_.empty()) {
    forSquares(near, [&](uint64_t key) {
      auto found = keptIn_.find(key);
      if (!room || found == keptIn_.end()) {
        return;
      }
      for (uint32_t index : found->second) {
        if (segmentBox(kept_[index]).overlaps(near) && !clear(kept_[index])) {
          return;
        }
      }
    });
  }
  if (room) {
    tree_->findOverlapping(
        near, [&](size_t found) { return clear(segments_[found]); });
  }
  if (looked > mostNear) {
    return Room::crowded;
  }
  return room ? Room::enough : Room::none;
}

PlacedLead LeadPlacer::fit(const Joint& joint, const Path& region,
                           bool scrapLeft, double length, double radius,
                           bool in) const {
  PlacedLead placed;
  if (length <= 0 && radius <= 0) {
    return placed;
  }
  placed.leftOut = true;
  Vec2 tangent = in ? joint.onward : joint.arriving;
  Vec2 at = in ? joint.start : joint.end;
  if ((tangent.x == 0 && tangent.y == 0) ||
      (joint.arriving.x == 0 && joint.arriving.y == 0)) {
    return placed;  // a contour of no length has no side to lead in from
  }
  Vec2 normal = scrapLeft ? leftOf(tangent) : Vec2{} - leftOf(tangent);
  double size = length > 0 ? length : radius;
  for (int k = 0; k < sizesTried; ++k) {
    Segment lead;
    if (length > 0) {
      lead = in ? straightLeadIn(at, normal, size)
                : straightLeadOut(at, normal, size);
    } else {
      lead = in ? arcLeadIn(at, tangent, normal, size, scrapLeft)
                : arcLeadOut(at, tangent, normal, size, scrapLeft);
    }
    Vec2 away = (in ? lead.from : lead.to) - at;
    if (!entersScrap(away, joint.onward, Vec2{} - joint.arriving, scrapLeft)) {
      return placed;  // no size of it would
    }
    // A lead arc that curves less than the hole it leads into leaves the
    // hole at once, touching nothing: its middle and its free end must lie
    // on the scrap side of its own contour.
    Vec2 middle = partOf(lead, 0.5, 1).from;
    Vec2 free = in ? lead.from : lead.to;
    bool onScrapSide = insidePath(middle, region) == joint.scrapInside &&
                       insidePath(free, region) == joint.scrapInside;
    Room room = onScrapSide ? hasRoom(lead, in) : Room::none;
    if (room == Room::crowded) {
      return placed;
    }
    if (room == Room::enough) {
      placed.segment = lead;
      placed.shortened = k > 0;
      placed.leftOut = false;
      return placed;
    }
    size /= 2;
  }
  return placed;
}

PlacedLeads LeadPlacer::place(const Path& path, bool scrapLeft) const {
  PlacedLeads leads;
  size_t count = segmentCount(path);
  if (count == 0) {
    return leads;
  }
  Segment first = segmentAt(path, 0);
  Segment last = segmentAt(path, count - 1);
  Path region = path;
  region.closed = true;
  // A contour that runs counter-clockwise has its inside on the left.
  bool scrapInside = scrapLeft == (signedArea(region) > 0);
  Joint joint{first.from, last.to, startTangent(first), endTangent(last),
              scrapInside};
  leads.in =
      fit(joint, region, scrapLeft, options_.inLength, options_.inRadius, true);
  leads.out = fit(joint, region, scrapLeft, options_.outLength,
                  options_.outRadius, false);
  return leads;
}

}  // namespace dxfprep
