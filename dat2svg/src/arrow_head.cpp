/*
 * Turns an arc into the triangle at its start, or into nothing: a length is taken from sweep and
 * radius, held between the two sizes, then laid out along the start direction.
 */
#include "arrow_head.h"

#include <algorithm>

#include "geometry.h"

namespace {

constexpr double arcLengthShare = 1.0 / 6;
constexpr double radiusShare = 0.5;
constexpr double halfWidthShare = 0.3;  // of the arrowhead's length

}  // namespace

std::optional<ArrowHead> arrowHeadOf(const ArcShape& arc, ArrowRule rule,
                                     ArrowSizes sizes) {
  double radius = arcRadius(arc);
  if (rule == ArrowRule::none || radius == 0) {
    return std::nullopt;
  }
  // Half the radius becomes the smaller bound once the sweep exceeds 3 radians.
  double length =
      std::min(radius * arcSweep(arc) * arcLengthShare, radius * radiusShare);
  if (length < sizes.smallest) {
    if (rule == ArrowRule::fitting) {
      return std::nullopt;
    }
    length = sizes.smallest;
  }
  // Applied last, so the largest size wins over the smallest.
  length = std::min(length, sizes.largest);
  Point along = startDirection(arc);
  double half = length * halfWidthShare;
  const Point s = arc.start;
  // For direction (1, 0) and length 10, the tip lies 10 ahead of the start and the corners 3 to
  // either side.
  return ArrowHead{{s.x + along.x * length, s.y + along.y * length},
                   {s.x - along.y * half, s.y + along.x * half},
                   {s.x + along.y * half, s.y - along.x * half}};
}
