// Arrowheads: their size against the arc's length, its radius and the
// cap, and which arcs get none.
#include "arrow_head.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr ArrowSizes sizes{2, 0.5};  // largest and smallest, in units
constexpr Turn ccw = Turn::counterClockwise;
constexpr Turn cw = Turn::clockwise;

struct ArrowCase {
  const char* name;
  ArcShape arc;
  ArrowRule rule;
  double length;  // 0: none
};

const ArrowCase arrowCases[] = {
    // A quarter of radius 3: a sixth of its length is pi / 4.
    {"a sixth of the arc",
     {{0, 0}, {3, 0}, {0, 3}, ccw},
     ArrowRule::fitting,
     std::numbers::pi / 4},
    {"half the radius on a nearly full turn",
     {{0, 0}, {1.6, 0}, {1.6, -1e-9}, ccw},
     ArrowRule::fitting,
     0.8},
    {"capped on a large arc",
     {{0, 0}, {100, 0}, {0, 100}, ccw},
     ArrowRule::fitting,
     2},
    {"none on a short arc",
     {{0, 0}, {1, 0}, {0, 1}, ccw},
     ArrowRule::fitting,
     0},
    {"the smallest on a short arc when every arc gets one",
     {{0, 0}, {1, 0}, {0, 1}, ccw},
     ArrowRule::every,
     0.5},
    {"none when none are wanted",
     {{0, 0}, {100, 0}, {0, 100}, ccw},
     ArrowRule::none,
     0},
    {"none without a radius",
     {{3, 3}, {3, 3}, {5, 5}, ccw},
     ArrowRule::every,
     0},
};

TEST(ArrowHead, SizedToTheArc) {
  for (const ArrowCase& c : arrowCases) {
    SCOPED_TRACE(c.name);
    std::optional<ArrowHead> head = arrowHeadOf(c.arc, c.rule, sizes);
    if (c.length == 0) {
      EXPECT_FALSE(head);
      continue;
    }
    ASSERT_TRUE(head);
    double length =
        std::hypot(head->tip.x - c.arc.start.x, head->tip.y - c.arc.start.y);
    EXPECT_NEAR(length, c.length, 1e-12);
    EXPECT_NEAR(
        std::hypot(head->left.x - head->right.x, head->left.y - head->right.y),
        0.6 * c.length, 1e-12);
  }
}

// At the start (r, 0) the arc runs straight up when counter-clockwise and
// straight down when clockwise; the base straddles the start point.
TEST(ArrowHead, PointsTheWayTheArcRuns) {
  for (Turn turn : {ccw, cw}) {
    ArcShape arc{{0, 0}, {100, 0}, {0, 100}, turn};
    std::optional<ArrowHead> head = arrowHeadOf(arc, ArrowRule::fitting, sizes);
    ASSERT_TRUE(head);
    double way = turn == ccw ? 1 : -1;
    EXPECT_DOUBLE_EQ(head->tip.x, 100);
    EXPECT_DOUBLE_EQ(head->tip.y, 2 * way);
    EXPECT_DOUBLE_EQ(head->left.y, 0);
    EXPECT_DOUBLE_EQ(head->right.y, 0);
    EXPECT_DOUBLE_EQ((head->left.x + head->right.x) / 2, 100);
  }
}

}  // namespace
