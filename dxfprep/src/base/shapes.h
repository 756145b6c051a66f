#pragma once

#include <vector>

#include "base/geometry.h"

namespace dxfprep {

// A vertex of a flat polyline; the bulge shapes the segment that starts here.
struct PolyVertex {
  Vec2 point;
  double bulge = 0;
};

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
