/*
 * Adds up the shapes in the order given, since each move runs from the end of the one before.
 */
#include "record_summary.h"

#include <cmath>
#include <numbers>

bool isZeroLength(const Shape& shape) {
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    return meets(line->start, line->end);
  }
  if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    // An arc whose ends meet may also be a full circle: its sweep, above pi, keeps it from
    // counting as zero length.
    return sameCoordinate(arcRadius(*arc), 0) ||
           (meets(arc->start, arc->end) && arcSweep(*arc) <= std::numbers::pi);
  }
  return sameCoordinate(std::get<CircleShape>(shape).radius, 0);
}

void RecordSummary::add(const Shape& shape) {
  switch (shape.index()) {
    case 0:
      ++lines;
      break;
    case 1:
      ++arcs;
      break;
    default:
      ++circles;
  }
  if (isZeroLength(shape)) {
    ++zeroLength;
  }
  includeShape(bounds, shape);
  length += lengthOf(shape);
  Point start = startOf(shape);
  // The first record has no end before it and makes no move.
  if (lastEnd_ && !meets(*lastEnd_, start)) {
    ++moves;
    moveLength += distanceOf(*lastEnd_, start);
  }
  lastEnd_ = endOf(shape);
}
