// What the output can hold, the four entity kinds that reach the machine,
// and the one bulge-to-centre formula of dxfprep.
#pragma once

#include <vector>

#include "base/geometry.h"

namespace dxfprep {

// A vertex of a flat polyline; the bulge shapes the segment that starts here.
struct PolyVertex {
  Vec2 point;
  double bulge = 0;
};

// The centre of the arc that a bulge, not zero, makes of the segment from
// `from` to `to`: on the chord's perpendicular bisector, g chord lengths from
// its midpoint, with g = (1 - bulge^2) / 4 bulge.
inline Vec2 bulgeCentre(Vec2 from, Vec2 to, double bulge) {
  double g = (1 - bulge * bulge) * 0.25 / bulge;
  return {(from.x + to.x) / 2 + g * (from.y - to.y),
          (from.y + to.y) / 2 + g * (to.x - from.x)};
}

// What the output can hold: the four entity kinds that reach the machine.
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void line(Vec2 start, Vec2 end) = 0;
  // Angles in degrees; the arc runs counter-clockwise from start to end.
  virtual void arc(Vec2 centre, double radius, double startDegrees,
                   double endDegrees) = 0;
  virtual void circle(Vec2 centre, double radius) = 0;
  virtual void polyline(const std::vector<PolyVertex>& vertices,
                        bool closed) = 0;
};

}  // namespace dxfprep
