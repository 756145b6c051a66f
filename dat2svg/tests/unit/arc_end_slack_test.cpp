// The bound on how far the converter's arithmetic moves an arc's end,
// against the converter's own steps on many arcs: every printed end meets
// the true end (printed as a line's end would be) within it, and the
// bound is not much more than the largest miss.
#include "arc_end_slack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>

#include "geometry.h"
#include "translators/arc_angles.h"

namespace {

using Long = long double;

Long wide(double value) {
  return static_cast<Long>(value);
}

// A value as the DAT file prints it and dat2svg reads it back.
double printed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.5f", value);
  return std::strtod(text, nullptr);
}

// The converter's steps for the point at `degrees` on the circle.
Point converterPoint(double cx, double cy, double r, double degrees) {
  auto angle = static_cast<double>(wide(degrees) * wide(DEG_TO_RAD_PI) /
                                   degreesInHalfTurn);
  return {static_cast<double>(wide(std::cos(angle)) * wide(r) + wide(cx)),
          static_cast<double>(wide(std::sin(angle)) * wide(r) + wide(cy))};
}

// The point the drawing means, in extended precision with the true pi.
Point truePoint(double cx, double cy, double r, double degrees) {
  Long angle = wide(degrees) * std::numbers::pi_v<Long> / 180;
  return {static_cast<double>(std::cos(angle) * wide(r) + wide(cx)),
          static_cast<double>(std::sin(angle) * wide(r) + wide(cy))};
}

Point printedPoint(Point p) {
  return {printed(p.x), printed(p.y)};
}

struct Miss {
  double worstShare = 0;  // the largest miss beyond the resolution, as a
                          // share of the slack
};

// One arc's end from `degrees`, its start from `startDegrees`: the end
// the converter prints against the true end printed.
void expectMeets(double cx, double cy, double r, double startDegrees,
                 double degrees, Miss& miss) {
  Point centre = printedPoint({cx, cy});
  Point start = printedPoint(converterPoint(cx, cy, r, startDegrees));
  Point end = printedPoint(converterPoint(cx, cy, r, degrees));
  Point meant = printedPoint(truePoint(cx, cy, r, degrees));
  double radius = std::hypot(start.x - centre.x, start.y - centre.y);
  double slack = arcEndSlack(centre, end, radius);
  ASSERT_TRUE(meetsWithin(end, meant, slack))
      << "r " << r << " at " << degrees << " degrees: end " << end.x << ' '
      << end.y << ", meant " << meant.x << ' ' << meant.y << ", slack "
      << slack;
  double beyond =
      std::max(std::fabs(end.x - meant.x), std::fabs(end.y - meant.y)) - 1e-5;
  if (slack > 1e-6 && beyond > 0) {
    miss.worstShare = std::max(miss.worstShare, beyond / slack);
  }
}

TEST(ArcEndSlack, HoldsForTheConvertersArcs) {
  std::mt19937 random(28);
  std::uniform_real_distribution<double> radius(0.001, 20000);
  std::uniform_real_distribution<double> place(-5000, 5000);
  // The angles drawings give ([0, 360)), those dxfprep writes (within
  // half a turn of zero), and those just short of a full turn.
  std::uniform_real_distribution<double> drawn(0, 360);
  std::uniform_real_distribution<double> halfTurn(-180, 180);
  std::uniform_real_distribution<double> nearTurn(359.99, 360);
  Miss miss;
  for (int i = 0; i < 50000; ++i) {
    double r = radius(random);
    double cx = std::round(place(random) * 1000) / 1000;
    double cy = std::round(place(random) * 1000) / 1000;
    double start = drawn(random);
    expectMeets(cx, cy, r, start, drawn(random), miss);
    expectMeets(cx, cy, r, start, halfTurn(random), miss);
    expectMeets(cx, cy, r, start, nearTurn(random), miss);
    expectMeets(cx, cy, r, start, 360, miss);
  }
  // The bound is close: the converter's worst misses reach most of it.
  EXPECT_GT(miss.worstShare, 0.8);
  std::printf("largest miss beyond the resolution: %.6f of the slack\n",
              miss.worstShare);
}

// At the bound: a full turn of radius 1000 ends 0.000107 short of where
// it began (1000 2 pi 1.7058e-8); with the line's and the arc's rounding
// (0.00001 in all) an end within 0.000117 meets.
TEST(ArcEndSlack, AFullTurnOfRadius1000) {
  double slack = arcEndSlack({0, 0}, {1000, -0.00011}, 1000);
  EXPECT_NEAR(slack, 1000 * 2 * std::numbers::pi * 1.7058161e-8, 1e-9);
  EXPECT_TRUE(meetsWithin({1000, -0.00011}, {1000, 0}, slack));
  EXPECT_TRUE(meetsWithin({1000, -0.00011}, {1000, 0.000006}, slack));
  EXPECT_FALSE(meetsWithin({1000, -0.00011}, {1000, 0.00001}, slack));
  // A quarter turn: a quarter of it.
  EXPECT_NEAR(arcEndSlack({0, 0}, {0.00003, 1000}, 1000),
              1000 * std::numbers::pi / 2 * 1.7058161e-8, 1e-9);
  // A point on the centre.
  EXPECT_LT(arcEndSlack({5, 5}, {5, 5}, 0), 1e-5);
}

}  // namespace
