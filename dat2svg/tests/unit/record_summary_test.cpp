// The summary of a file: which records have no length, and what the counts,
// the length to cut and the moves add up to.
#include "record_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr Turn ccw = Turn::counterClockwise;
constexpr Turn cw = Turn::clockwise;

struct ZeroCase {
  const char* name;
  Shape shape;
  bool zero;
};

const ZeroCase zeroCases[] = {
    {"a line", LineShape{{0, 0}, {0.00002, 0}}, false},
    {"a line to within the resolution", LineShape{{0, 0}, {0.00001, -0.00001}},
     true},
    {"an arc without radius", ArcShape{{1, 1}, {1, 1}, {1, 1}, ccw}, true},
    {"a short arc whose ends meet",
     ArcShape{{0, 0}, {10, 0}, {10, 0.00001}, ccw}, true},
    {"a full turn whose ends meet",
     ArcShape{{0, 0}, {10, 0}, {10, 0.00001}, cw}, false},
    {"a circle", CircleShape{{0, 0}, -0.00002}, false},
    {"a circle without radius", CircleShape{{0, 0}, -0.00001}, true},
};

TEST(RecordSummary, ZeroLength) {
  for (const ZeroCase& c : zeroCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isZeroLength(c.shape), c.zero);
  }
}

// A square of side 2 drawn from the origin, a circle of radius 1 at (5, 0)
// entered at (6, 0), and a quarter arc back at (0, 3) from (1, 3): the head
// moves from (0, 0) to (6, 0), then from (6, 0) to (1, 3).
TEST(RecordSummary, CountsLengthAndMoves) {
  RecordSummary summary;
  for (const Shape& shape :
       {Shape{LineShape{{0, 0}, {2, 0}}}, Shape{LineShape{{2, 0}, {2, 2}}},
        Shape{LineShape{{2, 2}, {0, 2}}}, Shape{LineShape{{0, 2}, {0, 0}}},
        Shape{CircleShape{{5, 0}, 1}},
        Shape{ArcShape{{0, 3}, {1, 3}, {0, 4}, ccw}}}) {
    summary.add(shape);
  }
  EXPECT_EQ(summary.lines, 4u);
  EXPECT_EQ(summary.arcs, 1u);
  EXPECT_EQ(summary.circles, 1u);
  EXPECT_EQ(summary.zeroLength, 0u);
  EXPECT_DOUBLE_EQ(static_cast<double>(summary.length),
                   8 + 2 * std::numbers::pi + std::numbers::pi / 2);
  EXPECT_EQ(summary.moves, 2u);
  EXPECT_DOUBLE_EQ(static_cast<double>(summary.moveLength), 6 + std::sqrt(34));
  EXPECT_EQ(summary.bounds.minX, 0);
  EXPECT_EQ(summary.bounds.maxX, 6);
  EXPECT_EQ(summary.bounds.minY, -1);
  EXPECT_EQ(summary.bounds.maxY, 4);
}

}  // namespace
