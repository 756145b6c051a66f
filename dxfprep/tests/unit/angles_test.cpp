#include "base/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using dxfprep::isFullTurn;
using dxfprep::nearestTurnDegrees;

// Both sides of the rule: angles equal modulo 360 exactly, and angles that
// miss it by the least step a double can take, where rounding a remainder
// into [0, 360) would have made them equal.
TEST(FullTurn, OnlyAnglesEqualModulo360AreAFullTurn) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double start;
    double end;
    bool full;
  };
  const Case cases[] = {
      {0, 360, true},
      {90, -270, true},
      {30, 30, true},
      {-360, 720, true},
      {200, -160, true},
      {-160, 200, true},
      {359.5, -0.5, true},
      {0, 359.9999999, false},
      {0, 360.0000001, false},
      {-1e-20, 0, false},  // [0, 360) would hold it as 360, that is 0
      {200, std::nextafter(-160.0, -200.0), false},
      {std::nextafter(180.0, 0.0), -180, false},
      {10, 20, false},
      {std::nan(""), 0, false},
      {infinity, infinity, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isFullTurn(c.start, c.end), c.full) << c.start << " to " << c.end;
  }
}

using dxfprep::forwardRange;
using dxfprep::ParameterRange;
using dxfprep::pi;

// The plain rule, as a loop: turns added to the end one at a time until it
// lies after the start, a range of more than a turn cut to one. It ends only
// for values a few turns apart, as these are.
ParameterRange byAddingTurns(double t0, double t1) {
  while (t1 <= t0) {
    t1 += 2 * pi;
  }
  if (t1 - t0 > 2 * pi) {
    t1 = t0 + 2 * pi;
  }
  return {t0, t1};
}

// Within a turn of zero the range is the loop's, to the last bit.
TEST(ForwardRange, WithinATurnIsThePlainRule) {
  std::vector<double> values{
      0,   pi / 2, pi,  3 * pi / 2, 2 * pi, -2 * pi, 0.5,
      4.0, 5.5,    1.0, -pi / 3,    1e-300, -1e-300, std::nextafter(2 * pi, 0)};
  for (int k = -62; k <= 62; ++k) {
    values.push_back(k * 0.1);
  }
  for (double t0 : values) {
    for (double t1 : values) {
      ParameterRange plain = byAddingTurns(t0, t1);
      ParameterRange range = forwardRange(t0, t1);
      SCOPED_TRACE(std::to_string(t0) + " " + std::to_string(t1));
      EXPECT_EQ(range.start, plain.start);
      EXPECT_EQ(range.end, plain.end);
    }
  }
}

// Each angle comes back as the same angle (the difference a whole number of
// turns, exactly) within half a turn of zero, where the converter's pi
// moves its point least.
TEST(NearestTurn, SameAngleWithinHalfATurn) {
  struct Case {
    double degrees;
    double nearest;
  };
  const Case cases[] = {
      {0, 0},
      {180, 180},
      {-180, -180},
      {180.5, -179.5},
      {350, -10},
      {359.9999999, 359.9999999 - 360},
      {360, 0},
      {-350, 10},
      {720.25, 0.25},
      {-540, -180},
      {1e20, std::fmod(1e20, 360.0) - 360},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearestTurnDegrees(c.degrees), c.nearest) << c.degrees;
  }
  for (double d = -1000; d <= 1000; d += 0.37) {
    double n = nearestTurnDegrees(d);
    EXPECT_LE(std::fabs(n), 180) << d;
    double turns = (d - n) / 360;
    EXPECT_EQ(turns, std::round(turns)) << d;
  }
}

}  // namespace
