#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double fullTurn = 2 * std::numbers::pi;

double normalisedTurn(double angle) {
  double turned = std::fmod(angle, fullTurn);
  return turned < 0 ? turned + fullTurn : turned;
}

double atan2Of(Point from, Point to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

// The vector scaled by a power of two (exactly) so that its larger part
// lies in [1, 2); a zero vector stays zero.
Point scaledToOne(double x, double y) {
  double larger = std::max(std::fabs(x), std::fabs(y));
  if (larger == 0) {
    return {0, 0};
  }
  int power = std::ilogb(larger);
  return {std::scalbn(x, -power), std::scalbn(y, -power)};
}

void includeArc(Bounds& bounds, const ArcShape& arc) {
  bounds.include(arc.start);
  bounds.include(arc.end);
  double radius = arcRadius(arc);
  double sweep = arcSweep(arc);
  double startAngle = atan2Of(arc.centre, arc.start);
  const Point c = arc.centre;
  // The extreme points of the circle, at 0, 90, 180 and 270 degrees.
  const Point extremes[] = {{c.x + radius, c.y},
                            {c.x, c.y + radius},
                            {c.x - radius, c.y},
                            {c.x, c.y - radius}};
  for (int quarter = 0; quarter < 4; ++quarter) {
    double angle = quarter * std::numbers::pi / 2;
    double ahead = arc.turn == Turn::counterClockwise ? angle - startAngle
                                                      : startAngle - angle;
    if (normalisedTurn(ahead) <= sweep) {
      bounds.include(extremes[quarter]);
    }
  }
}

}  // namespace

namespace {

bool sameCoordinateWithin(double a, double b, double more) {
  // Past 10^10 a double holds fewer than five decimals, and the slack
  // stops growing: two values are never the same further apart than
  // twice the resolution.
  double slack =
      std::min(datResolution, 4 * std::numeric_limits<double>::epsilon() *
                                  std::max(std::fabs(a), std::fabs(b)));
  return std::fabs(a - b) <= datResolution + slack + more;
}

}  // namespace

bool sameCoordinate(double a, double b) {
  return sameCoordinateWithin(a, b, 0);
}

bool meets(Point a, Point b) {
  return sameCoordinate(a.x, b.x) && sameCoordinate(a.y, b.y);
}

bool meetsWithin(Point a, Point b, double slack) {
  return sameCoordinateWithin(a.x, b.x, slack) &&
         sameCoordinateWithin(a.y, b.y, slack);
}

void Bounds::include(Point p) {
  if (empty) {
    minX = maxX = p.x;
    minY = maxY = p.y;
    empty = false;
    return;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

double arcRadius(const ArcShape& arc) {
  return std::hypot(arc.start.x - arc.centre.x, arc.start.y - arc.centre.y);
}

double arcSweep(const ArcShape& arc) {
  double sx = arc.start.x - arc.centre.x;
  double sy = arc.start.y - arc.centre.y;
  double ex = arc.end.x - arc.centre.x;
  double ey = arc.end.y - arc.centre.y;
  double cross = sx * ey - sy * ex;
  double dot = sx * ex + sy * ey;
  if (!std::isfinite(cross) || !std::isfinite(dot)) {
    // Far out the differences or their products pass the largest double.
    // The angle between the two rays does not change when each is scaled:
    // the points are quartered so that no difference overflows, and each
    // ray is brought to about one.
    Point s = scaledToOne(arc.start.x / 4 - arc.centre.x / 4,
                          arc.start.y / 4 - arc.centre.y / 4);
    Point e = scaledToOne(arc.end.x / 4 - arc.centre.x / 4,
                          arc.end.y / 4 - arc.centre.y / 4);
    cross = s.x * e.y - s.y * e.x;
    dot = s.x * e.x + s.y * e.y;
  }
  double sweep =
      std::atan2(arc.turn == Turn::counterClockwise ? cross : -cross, dot);
  return sweep <= 0 ? sweep + fullTurn : sweep;
}

std::vector<ArcPiece> arcPieces(const ArcShape& arc) {
  double radius = arcRadius(arc);
  if (radius == 0) {
    return {};
  }
  double sweep = arcSweep(arc);
  // Halves first, so that ends near the largest double do not overflow
  // (the same value otherwise: halving a normal double is exact).
  Point chordMiddle{arc.start.x / 2 + arc.end.x / 2,
                    arc.start.y / 2 + arc.end.y / 2};
  double towardsMiddle =
      std::hypot(chordMiddle.x - arc.centre.x, chordMiddle.y - arc.centre.y);
  if (sweep <= 1.5 * std::numbers::pi || towardsMiddle == 0) {
    return {{arc.end, sweep > std::numbers::pi}};
  }
  // Past half a turn the arc's middle lies opposite the chord's middle.
  double awayX = (chordMiddle.x - arc.centre.x) / towardsMiddle;
  double awayY = (chordMiddle.y - arc.centre.y) / towardsMiddle;
  Point arcMiddle{arc.centre.x - awayX * radius, arc.centre.y - awayY * radius};
  return {{arcMiddle, false}, {arc.end, false}};
}

void includeShape(Bounds& bounds, const Shape& shape) {
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    bounds.include(line->start);
    bounds.include(line->end);
  } else if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    includeArc(bounds, *arc);
  } else {
    const auto& circle = std::get<CircleShape>(shape);
    double radius = std::fabs(circle.radius);
    bounds.include({circle.centre.x - radius, circle.centre.y - radius});
    bounds.include({circle.centre.x + radius, circle.centre.y + radius});
  }
}

Point startOf(const Shape& shape) {
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    return line->start;
  }
  if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    return arc->start;
  }
  const auto& circle = std::get<CircleShape>(shape);
  return {circle.centre.x + std::fabs(circle.radius), circle.centre.y};
}

Point endOf(const Shape& shape) {
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    return line->end;
  }
  if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    return arc->end;
  }
  return startOf(shape);
}

long double distanceOf(Point a, Point b) {
  auto wide = [](double value) { return static_cast<long double>(value); };
  return std::hypot(wide(b.x) - wide(a.x), wide(b.y) - wide(a.y));
}

long double lengthOf(const Shape& shape) {
  auto wide = [](double value) { return static_cast<long double>(value); };
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    return distanceOf(line->start, line->end);
  }
  if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    return wide(arcRadius(*arc)) * wide(arcSweep(*arc));
  }
  return wide(fullTurn) * wide(std::fabs(std::get<CircleShape>(shape).radius));
}

Point startDirection(const ArcShape& arc) {
  double radius = arcRadius(arc);
  double outX = (arc.start.x - arc.centre.x) / radius;
  double outY = (arc.start.y - arc.centre.y) / radius;
  // A quarter turn from the radius, left for counter-clockwise.
  return arc.turn == Turn::counterClockwise ? Point{-outY, outX}
                                            : Point{outY, -outX};
}
