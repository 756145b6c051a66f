#include "base/angles.h"

#include <cmath>
#include <utility>

namespace dxfprep {

CosSin cosSinDegrees(double degrees) {
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) {
    turn += 360.0;
  }
  if (turn == 0) {
    return {1, 0};
  }
  if (turn == 90) {
    return {0, 1};
  }
  if (turn == 180) {
    return {-1, 0};
  }
  if (turn == 270) {
    return {0, -1};
  }
  // A far-out angle within a turn first (exactly): its radians would have
  // lost the turn in the coarse doubles there.
  double radians = radiansOf(withinTurnDegrees(degrees));
  return {std::cos(radians), std::sin(radians)};
}

double directionDegrees(Vec2 v) {
  if (v.y == 0) {
    return v.x < 0 ? 180.0 : 0.0;
  }
  if (v.x == 0) {
    return v.y < 0 ? 270.0 : 90.0;
  }
  return std::atan2(v.y, v.x) * (180.0 / pi);
}

double normalizedDegrees(double degrees) {
  double result = std::fmod(degrees, 360.0);
  if (result < 0) {
    result += 360.0;
  }
  if (result >= 360.0) {
    result -= 360.0;
  }
  return result;
}

bool isFullTurn(double start, double end) {
  // The remainders are exact and keep the angles' signs: within 360 of 0.
  double a = std::fmod(end, 360.0);
  double b = std::fmod(start, 360.0);
  if (a == b) {
    return true;
  }
  if (a < b) {
    std::swap(a, b);
  }
  // Apart by exactly 360: then one of them lies 180 or more from 0, where
  // adding or taking 360 is exact, so the comparison rounds nothing.
  if (a >= 180) {
    return a - 360.0 == b;
  }
  return b <= -180 && b + 360.0 == a;
}

double withinTurnDegrees(double degrees) {
  return std::fabs(degrees) < 360 ? degrees : std::fmod(degrees, 360.0);
}

double nearestTurnDegrees(double degrees) {
  double within = withinTurnDegrees(degrees);
  if (within > 180) {
    return within - 360;
  }
  if (within < -180) {
    return within + 360;
  }
  return within;
}

ParameterRange forwardRange(double t0, double t1) {
  // Both within a turn of zero, as drawings have them: the end lies at most
  // three turns behind, and the turns are added one at a time, so that the
  // numbers are the drawing's own or exactly those sums.
  if (std::fabs(t0) <= fullTurn && std::fabs(t1) <= fullTurn) {
    for (int turns = 0; turns < 3 && t1 <= t0; ++turns) {
      t1 += fullTurn;
    }
    if (t1 - t0 > fullTurn) {
      t1 = t0 + fullTurn;
    }
    return {t0, t1};
  }
  // Either far out: the sweep taken modulo a turn into (0, turn] (fmod is
  // exact), from the start within a turn of zero. A difference beyond the
  // range of a double is many turns.
  double start = std::fabs(t0) <= fullTurn ? t0 : std::fmod(t0, fullTurn);
  double sweep = t1 - t0;
  if (!std::isfinite(sweep)) {
    sweep = fullTurn;
  } else if (sweep <= 0) {
    sweep = std::fmod(sweep, fullTurn) + fullTurn;
  }
  return {start, start + std::fmin(sweep, fullTurn)};
}

double sweepDegrees(double startDegrees, double endDegrees) {
  // Far-out angles are taken within a turn first: their difference would
  // lose the turn in the coarse doubles there.
  double sweep = normalizedDegrees(withinTurnDegrees(endDegrees) -
                                   withinTurnDegrees(startDegrees));
  return sweep == 0 ? 360 : sweep;
}

}  // namespace dxfprep
