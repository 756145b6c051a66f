/*
 * Tests every number of a shape before passing any of it on, so a shape that fails throws without
 * reaching the next sink, though earlier shapes have gone through. setEntity has to come before an
 * entity's shapes, or the message names the wrong one.
 */
#include "entities/finite_output.h"

#include <cmath>

#include "base/dxf_error.h"
#include "entities/block_count.h"

namespace dxfprep {

// The chain of blocks is held by reference and read only when a check fails, so it must outlive
// this object.
FiniteOutput::FiniteOutput(ShapeSink& out,
                           const std::vector<std::string>& openBlocks)
    : out_(out), openBlocks_(openBlocks) {}

void FiniteOutput::check(double value, const char* what) const {
  // NaN is refused as well as both infinities.
  if (std::isfinite(value)) {
    return;
  }
  std::string where = openBlocks_.empty() ? ""
                                          : ", drawing the blocks " +
                                                blockChainText(openBlocks_);
  throw errorAt(place_, kind_ + ": " + what +
                            " goes beyond the range of a double when it "
                            "is placed, scaled or approximated" +
                            where);
}

void FiniteOutput::check(Vec2 point) const {
  check(point.x, "a coordinate");
  check(point.y, "a coordinate");
}

void FiniteOutput::line(Vec2 start, Vec2 end) {
  check(start);
  check(end);
  out_.line(start, end);
}

void FiniteOutput::arc(Vec2 centre, double radius, double startDegrees,
                       double endDegrees) {
  check(centre);
  check(radius, "a radius");
  check(startDegrees, "an angle");
  check(endDegrees, "an angle");
  out_.arc(centre, radius, startDegrees, endDegrees);
}

void FiniteOutput::circle(Vec2 centre, double radius) {
  check(centre);
  check(radius, "a radius");
  out_.circle(centre, radius);
}

void FiniteOutput::polyline(const std::vector<PolyVertex>& vertices,
                            bool closed) {
  // Points go first: a bad coordinate is reported ahead of a bad bulge, even one on an earlier
  // vertex.
  for (const PolyVertex& vertex : vertices) {
    check(vertex.point);
  }
  for (const PolyVertex& vertex : vertices) {
    check(vertex.bulge, "a bulge");
  }
  out_.polyline(vertices, closed);
}

}  // namespace dxfprep
