// Arc geometry: which parts of the circle an arc reaches, and how it is
// cut into pieces for the SVG path.
#include "geometry.h"

#include <gtest/gtest.h>

#include <cctype>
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of ArcCase.
void PrintTo(const ArcCase& c, std::ostream* out) {
  *out << c.name;
}

class ArcGeometry : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcGeometry, ReachAndPieces) {
  const ArcCase& c = GetParam();
  Bounds reach;
  includeShape(reach, c.arc);
  // Bounds must match exactly, while the piece ends below may differ by up to four units in the
  // last place.
  EXPECT_EQ(reach.minX, c.reach.minX);
  EXPECT_EQ(reach.minY, c.reach.minY);
  EXPECT_EQ(reach.maxX, c.reach.maxX);
  EXPECT_EQ(reach.maxY, c.reach.maxY);
  std::vector<ArcPiece> pieces = arcPieces(c.arc);
  // A different count ends the test here, since the loop indexes both lists by the size of one.
  ASSERT_EQ(pieces.size(), c.pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_DOUBLE_EQ(pieces[i].end.x, c.pieces[i].end.x) << "piece " << i;
    EXPECT_DOUBLE_EQ(pieces[i].end.y, c.pieces[i].end.y) << "piece " << i;
    EXPECT_EQ(pieces[i].largeArc, c.pieces[i].largeArc) << "piece " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcGeometry, testing::ValuesIn(arcCases),
                         [](const testing::TestParamInfo<ArcCase>& named) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so case names may not differ in punctuation alone: "no
                           // radius" becomes no_radius.
                           std::string name = named.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

}  // namespace
