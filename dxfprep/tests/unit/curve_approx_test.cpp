#include "curves/curve_approx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/angles.h"
#include "base/dxf_error.h"

namespace {

using dxfprep::approximateCurve;
using dxfprep::CurveFunction;
using dxfprep::evenBreaks;
using dxfprep::pi;
using dxfprep::Vec2;

CurveFunction circle(double centreX, double radius) {
  return [=](double t) {
    return Vec2{centreX + radius * std::cos(t), radius * std::sin(t)};
  };
}

// The floor is 16 spacings of doubles at the largest coordinate of the
// curve: 1e7 + 1 lies in [2^23, 2^24), where doubles are 2^-29 apart; 5e9
// in [2^32, 2^33), 2^-20 apart; 1 + 1 = 2 in [2, 4), 2^-51 apart.
TEST(CurveApproximation, ToleranceFinerThanTheCoordinatesCarryIsRaised) {
  struct Case {
    double centreX;
    double radius;
    double asked;
    double met;
  };
  const Case cases[] = {
      {1e7, 1, 3e-9, std::ldexp(16, -29)},
      {5e9, 1, 1e-6, std::ldexp(16, -20)},
      {1, 1, 1e-16, std::ldexp(16, -51)},
      {1e7, 1, 1e-6, 1e-6},  // coarse enough already
      {1, 1, 0.001, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.centreX) + " " + std::to_string(c.asked));
    dxfprep::CurveApproximation result = approximateCurve(
        circle(c.centreX, c.radius), evenBreaks(0, 2 * pi, pi / 2), c.asked,
        dxfprep::defaultMostSegments);
    EXPECT_EQ(result.tolerance, c.met);
    EXPECT_GE(result.vertices.size(), 5u);
  }
}

// The bound is exact: a straight line split at five breaks makes one
// segment a piece, five in all, which a bound of five allows and one of four
// refuses; 160 000 wiggles, each needing several arcs, pass the default.
TEST(CurveApproximation, CurveNeedingMoreSegmentsThanTheBoundIsRefused) {
  CurveFunction straight = [](double t) { return Vec2{t, 2 * t}; };
  CurveFunction wiggles = [](double t) {
    return Vec2{t, 0.01 * std::sin(1e3 * t)};
  };
  struct Case {
    const CurveFunction* curve;
    std::vector<double> breaks;
    double tolerance;
    long long bound;
    const char* error;  // nullptr: the curve is approximated
  };
  const Case cases[] = {
      {&straight, {0, 1, 2, 3, 4, 5}, 0.001, 5, nullptr},
      {&straight,
       {0, 1, 2, 3, 4, 5},
       0.001,
       4,
       "more than 4 segments would be needed to stay within the tolerance "
       "0.001 (--max-segments)"},
      {&wiggles,
       {0, 1000},
       1e-6,
       dxfprep::defaultMostSegments,
       "more than 10000 segments would be needed to stay within the "
       "tolerance 1e-06 (--max-segments)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    try {
      dxfprep::CurveApproximation result =
          approximateCurve(*c.curve, c.breaks, c.tolerance, c.bound);
      EXPECT_EQ(c.error, nullptr);
      EXPECT_EQ(result.vertices.size(), c.breaks.size());
    } catch (const dxfprep::CurveError& error) {
      ASSERT_NE(c.error, nullptr) << error.what();
      EXPECT_STREQ(error.what(), c.error);
    }
  }
}

// Noise at every scale: halving never finds a piece that fits, and ends
// with an error rather than with a segment that does not fit.
TEST(CurveApproximation, NowhereSmoothCurveIsRefused) {
  CurveFunction noise = [](double t) {
    double wild = std::sin(t * 1e12) * 43758.5453;
    return Vec2{t, wild - std::floor(wild)};
  };
  try {
    approximateCurve(noise, {0, 1}, 0.001, dxfprep::defaultMostSegments);
    ADD_FAILURE() << "no error";
  } catch (const dxfprep::CurveError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot be approximated within the tolerance 0.001");
  }
}

}  // namespace
