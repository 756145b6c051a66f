#include "curves/curve_approx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "base/shapes.h"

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

// The plain model of the rule the approximation keeps: every point of the
// curve lies within the tolerance of the chain, and every point of the chain
// within the tolerance of the curve. The curve is taken as a polyline of
// many thousand points, the chain's arcs exactly.
double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 chord = b - a;
  double squared = dxfprep::dot(chord, chord);
  double along = squared > 0 ? dxfprep::dot(p - a, chord) / squared : 0;
  along = std::fmin(1.0, std::fmax(0.0, along));
  return dxfprep::length(p - (a + along * chord));
}

double distanceToPiece(Vec2 p, const dxfprep::PolyVertex& from, Vec2 to) {
  if (from.bulge == 0) {
    return distanceToSegment(p, from.point, to);
  }
  Vec2 centre = dxfprep::bulgeCentre(from.point, to, from.bulge);
  double sweep = 4 * std::atan(from.bulge);
  auto angleOf = [&](Vec2 q) {
    return std::atan2(q.y - centre.y, q.x - centre.x);
  };
  double turn = (angleOf(p) - angleOf(from.point)) * (sweep > 0 ? 1 : -1);
  turn = std::fmod(std::fmod(turn, 2 * pi) + 2 * pi, 2 * pi);
  if (turn <= std::fabs(sweep)) {
    return std::fabs(dxfprep::length(p - centre) -
                     dxfprep::length(from.point - centre));
  }
  return std::fmin(dxfprep::length(p - from.point), dxfprep::length(p - to));
}

Vec2 pointOfPiece(const dxfprep::PolyVertex& from, Vec2 to, double share) {
  if (from.bulge == 0) {
    return from.point + share * (to - from.point);
  }
  Vec2 centre = dxfprep::bulgeCentre(from.point, to, from.bulge);
  double radius = dxfprep::length(from.point - centre);
  double angle = std::atan2(from.point.y - centre.y, from.point.x - centre.x) +
                 share * 4 * std::atan(from.bulge);
  return {centre.x + radius * std::cos(angle),
          centre.y + radius * std::sin(angle)};
}

// The farthest either is from the other, the curve sampled at `samples`
// parameters over [t0, t1] and the chain at 16 points a piece.
double farthestApart(const CurveFunction& curve, double t0, double t1,
                     const std::vector<dxfprep::PolyVertex>& chain,
                     int samples) {
  std::vector<Vec2> dense;
  for (int k = 0; k <= samples; ++k) {
    dense.push_back(curve(t0 + (t1 - t0) * k / samples));
  }
  double farthest = 0;
  for (Vec2 p : dense) {
    double nearest = HUGE_VAL;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      nearest =
          std::fmin(nearest, distanceToPiece(p, chain[i], chain[i + 1].point));
    }
    farthest = std::fmax(farthest, nearest);
  }
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    for (int k = 0; k <= 16; ++k) {
      Vec2 p = pointOfPiece(chain[i], chain[i + 1].point, k / 16.0);
      double nearest = HUGE_VAL;
      for (size_t j = 0; j + 1 < dense.size(); ++j) {
        nearest =
            std::fmin(nearest, distanceToSegment(p, dense[j], dense[j + 1]));
      }
      farthest = std::fmax(farthest, nearest);
    }
  }
  return farthest;
}

// Curves of every kind the approximation meets: round and flat ellipses,
// part of one, a cubic with an inflection, a spiral, a line, a curve that
// runs back over itself; each at a coarse, the default and a fine tolerance.
// The ends of the chain are the curve's own ends.
TEST(CurveApproximation, ChainStaysWithinTheToleranceOfTheCurve) {
  struct Case {
    const char* name;
    CurveFunction curve;
    std::vector<double> breaks;
  };
  const Case cases[] = {
      {"flat ellipse",
       [](double t) {
         return Vec2{5 * std::cos(t), std::sin(t)};
       },
       evenBreaks(0, 2 * pi, pi / 2)},
      {"turned ellipse arc",
       [](double t) {
         return Vec2{3 * std::cos(t) - 0.6 * std::sin(t),
                     1.8 * std::cos(t) + std::sin(t)};
       },
       evenBreaks(0.3, 4, pi / 2)},
      {"cubic with an inflection",
       [](double t) {
         return Vec2{10 * t, 4 * t * t * t - 6 * t * t + 2 * t};
       },
       {0, 0.5, 1}},
      {"spiral",
       [](double t) {
         return Vec2{t * std::cos(t), t * std::sin(t)};
       },
       evenBreaks(0.1, 12, pi / 2)},
      {"line",
       [](double t) {
         return Vec2{3 * t, -2 * t};
       },
       {0, 1}},
      {"back over itself",
       [](double t) {
         return Vec2{std::sin(t), 0.2 * t};
       },
       {0, 2 * pi}},
  };
  for (const Case& c : cases) {
    for (double tolerance : {0.05, 0.001, 1e-4}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(tolerance));
      dxfprep::CurveApproximation result = approximateCurve(
          c.curve, c.breaks, tolerance, dxfprep::defaultMostSegments);
      ASSERT_GE(result.vertices.size(), 2u);
      EXPECT_EQ(result.vertices.front().point.x, c.curve(c.breaks.front()).x);
      EXPECT_EQ(result.vertices.back().point.y, c.curve(c.breaks.back()).y);
      EXPECT_LE(farthestApart(c.curve, c.breaks.front(), c.breaks.back(),
                              result.vertices, 5000),
                tolerance);
    }
  }
}

// A wavy curve 2^500 long whose ends and middle lie on an arc so flat that
// its centre is beyond 2^512, where squared distances overflow: the arc
// must still be measured against the curve between them, and refused. At
// that size no arc can be told within the tolerance (the radius carries no
// finer digits), and chords would take more segments than allowed.
TEST(CurveApproximation, FlatArcWithItsCentreFarOutIsMeasured) {
  double span = std::ldexp(1.0, 500);
  double height = std::ldexp(1.0, 480);
  CurveFunction wavy = [=](double t) {
    return Vec2{span * (t - 0.5),
                height * (4 * t * (1 - t) + 0x1p-10 * std::sin(4 * pi * t))};
  };
  try {
    dxfprep::CurveApproximation result =
        approximateCurve(wavy, {0, 1}, 0.001, dxfprep::defaultMostSegments);
    EXPECT_LE(farthestApart(wavy, 0, 1, result.vertices, 5000),
              result.tolerance);
  } catch (const dxfprep::CurveError& error) {
    EXPECT_STREQ(error.what(),
                 "more than 10000 segments would be needed to stay within "
                 "the tolerance 5.81471e+135 (--max-segments)");
  }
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
