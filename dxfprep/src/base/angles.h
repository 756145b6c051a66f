#pragma once

#include "base/geometry.h"

namespace dxfprep {

inline constexpr double pi = 3.14159265358979323846;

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

// Whether an arc from `start` to `end` degrees is a full turn: the two
// angles, exactly as read, are equal modulo 360 (0 and 360, 90 and -270, 30
// and 30). Any difference at all, however small (0 and 359.9999999, or 0
// and 360.0000001), is an arc of its own; no rounding makes two angles
// equal here.
bool isFullTurn(double start, double end);

}  // namespace dxfprep
