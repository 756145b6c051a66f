// Angles in degrees as DXF gives them: their cosine and sine, exact where
// they can be, a vector's direction, and pi.
#pragma once

#include "base/geometry.h"

namespace dxfprep {

inline constexpr double pi = 3.14159265358979323846;
inline constexpr double fullTurn = 2 * pi;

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

// Whether an arc from `start` to `end` degrees is a full turn: the two
// angles, exactly as read, are equal modulo 360 (0 and 360, 90 and -270, 30
// and 30). Any difference at all, however small (0 and 359.9999999, or 0
// and 360.0000001), is an arc of its own; no rounding makes two angles
// equal here.
bool isFullTurn(double start, double end);

// An angle in degrees of a turn or more brought within a turn of zero (by
// fmod, exactly: the same angle); one within a turn is kept as it is.
double withinTurnDegrees(double degrees);

// The same angle within half a turn of zero, in [-180, 180] (exactly: by
// fmod, then a turn added or taken away, which a double of less than two
// turns holds exactly): where the converter's pi, whose error grows with
// the angle, moves the point it makes least.
double nearestTurnDegrees(double degrees);

// The range of a periodic curve's parameter (radians) from t0 forwards to
// t1, as an ellipse runs: where t1 does not lie after t0, whole turns are
// added to it; a range of more than a turn is one turn. Where either lies
// more than a turn from zero the range is worked out, never counted: the
// start is brought within a turn of zero by whole turns (fmod, exactly) and
// the sweep taken modulo a turn, so that far out neither the sums nor the
// points of the curve lose the turn in the coarse doubles there.
struct ParameterRange {
  double start;
  double end;
};
ParameterRange forwardRange(double t0, double t1);

// The angle an arc turns through counter-clockwise from its start angle to
// its end angle, in (0, 360]: an arc whose ends stand at the same angle
// runs from its start point round to it, as the converter draws its record.
double sweepDegrees(double startDegrees, double endDegrees);

}  // namespace dxfprep
