// Arc geometry: which parts of the circle an arc reaches, and how it is
// cut into pieces for the SVG path.
#include "geometry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr Turn ccw = Turn::counterClockwise;
constexpr Turn cw = Turn::clockwise;

struct ArcCase {
  const char* name;
  ArcShape arc;
  Bounds reach;
  std::vector<ArcPiece> pieces;
};

// Unit circle about the origin unless said otherwise; (0.8, +-0.6) lie on
// it at +-36.87 degrees.
const ArcCase arcCases[] = {
    {"quarter counter-clockwise",
     {{0, 0}, {1, 0}, {0, 1}, ccw},
     {false, 0, 0, 1, 1},
     {{{0, 1}, false}}},
    {"three quarters clockwise",
     {{0, 0}, {1, 0}, {0, 1}, cw},
     {false, -1, -1, 1, 1},
     {{{0, 1}, true}}},
    {"half through the right",
     {{0, 0}, {0, -1}, {0, 1}, ccw},
     {false, 0, -1, 1, 1},
     {{{0, 1}, false}}},
    {"half through the left",
     {{0, 0}, {0, -1}, {0, 1}, cw},
     {false, -1, -1, 0, 1},
     {{{0, 1}, false}}},
    {"short way across 0 degrees",
     {{0, 0}, {0.8, -0.6}, {0.8, 0.6}, ccw},
     {false, 0.8, -0.6, 1, 0.6},
     {{{0.8, 0.6}, false}}},
    {"long way round, cut at its middle",
     {{0, 0}, {0.8, -0.6}, {0.8, 0.6}, cw},
     {false, -1, -1, 0.8, 1},
     {{{-1, 0}, false}, {{0.8, 0.6}, false}}},
    {"full turn from the start back to it",
     {{5, 5}, {6, 5}, {6, 5}, ccw},
     {false, 4, 4, 6, 6},
     {{{4, 5}, false}, {{6, 5}, false}}},
    {"no radius", {{2, 3}, {2, 3}, {2, 3}, cw}, {false, 2, 3, 2, 3}, {}},
};

void PrintTo(const ArcCase& c, std::ostream* out) {
  *out << c.name;
}

class ArcGeometry : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcGeometry, ReachAndPieces) {
  const ArcCase& c = GetParam();
  Bounds reach;
  includeShape(reach, c.arc);
  EXPECT_EQ(reach.minX, c.reach.minX);
  EXPECT_EQ(reach.minY, c.reach.minY);
  EXPECT_EQ(reach.maxX, c.reach.maxX);
  EXPECT_EQ(reach.maxY, c.reach.maxY);
  std::vector<ArcPiece> pieces = arcPieces(c.arc);
  ASSERT_EQ(pieces.size(), c.pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_DOUBLE_EQ(pieces[i].end.x, c.pieces[i].end.x) << "piece " << i;
    EXPECT_DOUBLE_EQ(pieces[i].end.y, c.pieces[i].end.y) << "piece " << i;
    EXPECT_EQ(pieces[i].largeArc, c.pieces[i].largeArc) << "piece " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcGeometry, testing::ValuesIn(arcCases),
                         [](const testing::TestParamInfo<ArcCase>& named) {
                           std::string name = named.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

}  // namespace

namespace {

struct SameCase {
  double a;
  double b;
  bool same;
};

// Values as the DAT file's five decimals give them.
const SameCase sameCases[] = {
    {0, 0, true},
    {0, 0.00001, true},
    {0, -0.00001, true},
    {0, 0.00002, false},
    {38.00000, 37.99999, true},
    {38.00000, 37.99998, false},
    {123456.78901, 123456.78902, true},
    {123456.78901, 123456.78903, false},
    {-98765.00001, -98765.00000, true},
    // Near 10^10 the slack is nearly the resolution itself; beyond, it stops
    // growing, and neighbouring doubles are no longer the same.
    {1e10, 1e10 + 0.00001, true},
    {1e10, 1e10 + 0.00002, false},
    {1e12, 1e12, true},
    {1e12, 1e12 + 0.0001220703125, false},
};

TEST(Geometry, SameCoordinateWithinTheResolution) {
  for (const SameCase& c : sameCases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    EXPECT_EQ(sameCoordinate(c.a, c.b), c.same);
    EXPECT_EQ(sameCoordinate(c.b, c.a), c.same);
  }
}

struct PathCase {
  const char* name;
  Shape shape;
  Point start;
  Point end;
  double length;
};

const PathCase pathCases[] = {
    {"line", LineShape{{1, 2}, {4, 6}}, {1, 2}, {4, 6}, 5},
    {"quarter arc",
     ArcShape{{0, 0}, {2, 0}, {0, 2}, ccw},
     {2, 0},
     {0, 2},
     std::numbers::pi},
    {"three quarters clockwise",
     ArcShape{{0, 0}, {2, 0}, {0, 2}, cw},
     {2, 0},
     {0, 2},
     3 * std::numbers::pi},
    {"full turn",
     ArcShape{{0, 0}, {1, 0}, {1, 0}, cw},
     {1, 0},
     {1, 0},
     2 * std::numbers::pi},
    {"circle, at its rightmost point",
     CircleShape{{3, 4}, 2},
     {5, 4},
     {5, 4},
     4 * std::numbers::pi},
    {"circle with a negative radius",
     CircleShape{{3, 4}, -2},
     {5, 4},
     {5, 4},
     4 * std::numbers::pi},
};

TEST(Geometry, WhereARecordStartsAndEndsAndItsLength) {
  for (const PathCase& c : pathCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(startOf(c.shape).x, c.start.x);
    EXPECT_EQ(startOf(c.shape).y, c.start.y);
    EXPECT_EQ(endOf(c.shape).x, c.end.x);
    EXPECT_EQ(endOf(c.shape).y, c.end.y);
    EXPECT_DOUBLE_EQ(static_cast<double>(lengthOf(c.shape)), c.length);
  }
}

// A record the picture holds can be longer than the largest double: its
// length is still a number (a long double wider than a double here).
TEST(Geometry, LengthsBeyondTheLargestDouble) {
  if (std::numeric_limits<long double>::max_exponent <=
      std::numeric_limits<double>::max_exponent) {
    GTEST_SKIP() << "long double is a double here";
  }
  // 2 pi 8e307, and a half turn of radius 8e307 (pi 8e307).
  EXPECT_NEAR(
      static_cast<double>(lengthOf(CircleShape{{0, 0}, 8e307}) / 1e308L),
      5.0265482457436691, 1e-15);
  EXPECT_NEAR(
      static_cast<double>(
          lengthOf(ArcShape{{0, 0}, {8e307, 0}, {-8e307, 0}, ccw}) / 1e308L),
      2.5132741228718346, 1e-15);
  // From (-8e307, -7e307) to (8e307, 8e307): sqrt(1.6^2 + 1.5^2) e308.
  EXPECT_NEAR(static_cast<double>(distanceOf({-8e307, -7e307}, {8e307, 8e307}) /
                                  1e308L),
              std::sqrt(4.81), 1e-15);
}

// Far out the products of the differences pass the largest double: the
// sweep is still that of the same arc drawn small, and the middle of an
// arc whose ends lie near the largest double is still found.
TEST(Geometry, ArcsFarOut) {
  const ArcShape small[] = {{{0, 0}, {1, 1}, {-1, 1}, ccw},
                            {{0, 0}, {1, 1}, {-1, 1}, cw},
                            {{0, 0}, {1, 0}, {0.8, 0.6}, cw},
                            {{0.5, -0.5}, {1, -0.5}, {0.5, 0}, ccw}};
  for (double scale : {1e150, 1e200, 1e300, 8e307}) {
    for (const ArcShape& arc : small) {
      SCOPED_TRACE(testing::Message() << scale << " " << arc.end.x);
      auto far = [&](Point p) { return Point{p.x * scale, p.y * scale}; };
      ArcShape big{far(arc.centre), far(arc.start), far(arc.end), arc.turn};
      EXPECT_DOUBLE_EQ(arcSweep(big), arcSweep(arc));
    }
  }
  // Ten degrees either side of the centre's right, the long way round.
  ArcShape nearTheLargest{
      {1.6e308, 0},
      {1.6e308 + 0.98480775301220802e307, -1.7364817766693033e306},
      {1.6e308 + 0.98480775301220802e307, 1.7364817766693033e306},
      cw};
  std::vector<ArcPiece> pieces = arcPieces(nearTheLargest);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_DOUBLE_EQ(pieces[0].end.x, 1.5e308);
  EXPECT_NEAR(pieces[0].end.y, 0, 1e300);
}

}  // namespace
