#include "ordering/kerf_writing.h"

#include "base/counts_in_words.h"
#include "entities/extents_survey.h"
#include "ordering/contour_offset.h"

namespace dxfprep {
namespace {

// What the cut makes of a closed contour, by the side its scrap lies on.
std::string contourName(size_t depth) {
  if (depth % 2 == 1) {
    return "hole";
  }
  return depth == 0 ? "outline" : "island";
}

std::string placeOf(const Box& box) {
  Vec2 centre = box.centre();
  std::string place = "(";
  place += extentNumber(centre.x);
  place += ", ";
  place += extentNumber(centre.y);
  place += ')';
  return place;
}

void warnOfNarrowness(const Box& box, size_t depth, size_t loops,
                      OrderSummary& summary) {
  std::string what = contourName(depth);
  what += " at ";
  what += placeOf(box);
  what += ": narrower than the kerf";
  if (loops == 0) {
    summary.kerfWarnings.push_back(what + ", left out");
  } else if (loops == 1) {
    summary.kerfWarnings.push_back(what + " in places, not cut there");
  } else {
    summary.kerfWarnings.push_back(what + " in places, cut as " +
                                   std::to_string(loops) + " contours");
  }
}

// A circle, and an arc that turns a whole circle, stay one: its radius
// grows or shrinks by half the kerf.
KerfLoops roundLoops(const DrawnShape& shape, size_t depth, double half,
                     OrderSummary& summary) {
  double radius = shape.radius + (scrapOutside(depth) ? half : -half);
  if (radius <= 0) {
    Box box;
    box.add(shape.centre);
    ++summary.leftOut;
    warnOfNarrowness(box, depth, 0, summary);
    return {};
  }
  ++summary.offset;
  KerfLoops kerf;
  kerf.round = shape;
  kerf.round->radius = radius;
  double start =
      shape.kind == DrawnShape::Kind::circle ? 0 : shape.startDegrees;
  kerf.loops.push_back(
      {{{pointAtDegrees(shape.centre, radius, start), 1},
        {pointAtDegrees(shape.centre, radius, start + 180), 1}},
       true});
  return kerf;
}

}  // namespace

KerfLoops kerfLoops(const ShapeCollector& shapes, const Contours& contours,
                    const Visit& visit, size_t depth,
                    const OrderOptions& options, OrderSummary& summary) {
  const Contour& contour = contours[visit.contour];
  double half = options.kerf / 2;
  if (contour.kind != Contour::Kind::path) {
    return roundLoops(shapes[*contour.shape()], depth, half, summary);
  }
  // A contour of one segment that comes back to its start within the join
  // distance is closed by that short chord.
  Path drawn = contours.path(visit.contour);
  drawn.closed = true;
  ContourOffset offset = offsetContour(drawn, depth, half);
  if (offset.loops.empty()) {
    ++summary.leftOut;
  } else {
    ++summary.offset;
    if (offset.loops.size() > 1) {
      ++summary.split;
    }
  }
  if (offset.narrowed) {
    warnOfNarrowness(pathBox(drawn), depth, offset.loops.size(), summary);
  }
  KerfLoops kerf;
  for (Path& loop : offset.loops) {
    if (visit.start) {
      loop = startedAt(loop, nearestOnPath(visit.start->point, loop),
                       options.join);
    }
    kerf.loops.push_back(std::move(loop));
  }
  return kerf;
}

std::string openContoursWarning(long open) {
  return countOf(open, "open contour is", "open contours are") +
         " cut as drawn, without the kerf";
}

}  // namespace dxfprep
