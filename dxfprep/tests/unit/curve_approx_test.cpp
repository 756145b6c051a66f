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
        circle(c.centreX, c.radius), evenBreaks(0, 2 * pi, pi / 2), c.asked);
    EXPECT_EQ(result.tolerance, c.met);
    EXPECT_GE(result.vertices.size(), 5u);
  }
}

// 160 000 wiggles, each needing several arcs: more than the bound allows.
TEST(CurveApproximation, CurveNeedingTooManySegmentsIsRefused) {
  CurveFunction wiggles = [](double t) {
    return Vec2{t, 0.01 * std::sin(1e3 * t)};
  };
  try {
    approximateCurve(wiggles, {0, 1000}, 1e-6);
    ADD_FAILURE() << "no error";
  } catch (const dxfprep::CurveError& error) {
    EXPECT_STREQ(error.what(),
                 "more than 1000000 segments would be needed to stay within "
                 "the tolerance 1e-06");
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
    approximateCurve(noise, {0, 1}, 0.001);
    ADD_FAILURE() << "no error";
  } catch (const dxfprep::CurveError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot be approximated within the tolerance 0.001");
  }
}

}  // namespace
