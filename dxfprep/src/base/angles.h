// Angles in degrees as DXF gives them: their cosine and sine, exact where
// they can be, a vector's direction, and pi.
#pragma once

#include "base/geometry.h"

namespace dxfprep {

inline constexpr double pi = 3.14159265358979323846;

inline double radiansOf(double degrees) {
  return degrees * (pi / 180);
}

// Cosine and sine of an angle in degrees, exact at multiples of 90 degrees so
// that a quarter turn maps whole numbers onto whole numbers.
struct CosSin {
  double c;
  double s;
};
CosSin cosSinDegrees(double degrees);

// Direction of a vector in degrees, exact for vectors along the axes.
double directionDegrees(Vec2 v);

// The same angle brought into [0, 360).
double normalizedDegrees(double degrees);

// The angle an arc turns through counter-clockwise from its start angle to
// its end angle, in (0, 360]: an arc whose ends stand at the same angle
// runs from its start point round to it, as the converter draws its record.
double sweepDegrees(double startDegrees, double endDegrees);

}  // namespace dxfprep
