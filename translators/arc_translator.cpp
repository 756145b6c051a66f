#include <cmath>

#include "output/dat_writer.h"
#include "translators/arc_angles.h"
#include "translators/group_value.h"
#include "translators/reals.h"
#include "translators/translators.h"

namespace {

double radians(double degrees) {
  return storeReal(extended(degrees) * extended(DEG_TO_RAD_PI) /
                   degreesInHalfTurn);
}

// The point at `angle` radians on the circle, each coordinate formed in
// extended precision and rounded once.
void pointAt(double cx, double cy, double r, double angle, double* x,
             double* y) {
  *x = storeReal(extended(std::cos(angle)) * extended(r) + extended(cx));
  *y = storeReal(extended(std::sin(angle)) * extended(r) + extended(cy));
}

}  // namespace

// An entity whose lookups run into the end of the input writes nothing.
void translateArc() {
  double cx;
  double cy;
  double r;
  double startAngle;
  double endAngle;
  if (!findGroupValue(groupX, &cx) || !findGroupValue(groupY, &cy) ||
      !findGroupValue(groupRadius, &r) ||
      !findGroupValue(groupStartAngle, &startAngle) ||
      !findGroupValue(groupEndAngle, &endAngle)) {
    return;
  }
  double x1;
  double y1;
  double x2;
  double y2;
  pointAt(cx, cy, r, radians(startAngle), &x1, &y1);
  pointAt(cx, cy, r, radians(endAngle), &x2, &y2);
  writeArcRecord(cx, cy, x1, y1, x2, y2, ArcDirection::counterClockwise);
}
