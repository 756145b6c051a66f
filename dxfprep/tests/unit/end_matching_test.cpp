#include "ordering/end_matching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using dxfprep::pairedEnds;
using dxfprep::Vec2;
using Partners = std::vector<int64_t>;

TEST(PairedEnds, NoEndsAndASingleEnd) {
  EXPECT_TRUE(pairedEnds({}, 1e-5).empty());
  EXPECT_EQ(pairedEnds({{3, 4}}, 1e-5), Partners{-1});
}

// Ends whose distance is exact in binary: 0.25 along x, and 1.25 along the
// diagonal (0.75, 1), as sqrt(0.5625 + 1) is 1.25 exactly. At the join
// distance they meet; a join one double less keeps them apart.
TEST(PairedEnds, EndsExactlyAtTheJoinDistanceAndJustBeyond) {
  struct Case {
    Vec2 a;
    Vec2 b;
    double apart;
  };
  const Case cases[] = {
      {{10, 10}, {10.25, 10}, 0.25},
      {{0, 0}, {0.75, 1}, 1.25},
      {{-0.25, 0}, {0, 0}, 0.25},  // across the grid's zero
      {{-3, -1.25}, {-3, 0}, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apart);
    EXPECT_EQ(pairedEnds({c.a, c.b}, c.apart), (Partners{1, 0}));
    EXPECT_EQ(pairedEnds({c.a, c.b}, std::nextafter(c.apart, 2.0)),
              (Partners{1, 0}));
    EXPECT_EQ(pairedEnds({c.a, c.b}, std::nextafter(c.apart, 0.0)),
              (Partners{-1, -1}));
  }
}

TEST(PairedEnds, DefaultJoinOnCoordinatesOfAPart) {
  // Half the join apart meet, one and a half times apart do not.
  EXPECT_EQ(pairedEnds({{120.5, 80.25}, {120.500005, 80.25}}, 1e-5),
            (Partners{1, 0}));
  EXPECT_EQ(pairedEnds({{120.5, 80.25}, {120.500015, 80.25}}, 1e-5),
            (Partners{-1, -1}));
}

// Three ends that meet, directly or through a neighbour, are a branch: none
// of them is paired. Two pairs side by side are two pairs.
TEST(PairedEnds, ThreeThatMeetAreABranch) {
  EXPECT_EQ(pairedEnds({{0, 0}, {0, 0}, {0, 0}}, 1e-5), (Partners{-1, -1, -1}));
  // 0 meets 1, 1 meets 2, 0 and 2 are 0.5 apart: still one group.
  EXPECT_EQ(pairedEnds({{0, 0}, {0.25, 0}, {0.5, 0}}, 0.25),
            (Partners{-1, -1, -1}));
  EXPECT_EQ(pairedEnds({{5, 5}, {0, 0}, {0, 0}, {5, 5}}, 1e-5),
            (Partners{3, 2, 1, 0}));
}

TEST(PairedEnds, JoinOfZeroPairsOnlyEqualEnds) {
  EXPECT_EQ(pairedEnds({{5, 5}, {5, 5.000001}, {5, 5}}, 0),
            (Partners{2, -1, 0}));
}

// One end far out coarsens the grid so that every cell number fits; the
// ends near the origin must still be told apart by their distance.
TEST(PairedEnds, FarEndDoesNotJoinNearOnes) {
  EXPECT_EQ(pairedEnds({{0, 0}, {1e20, 0}, {0.5e-5, 0}, {3e-5, 0}}, 1e-5),
            (Partners{2, -1, 0, -1}));
}

// The plain way: every end against every other, then the groups by hand.
Partners pairedByHand(const std::vector<Vec2>& ends, double join) {
  size_t n = ends.size();
  std::vector<size_t> group(n);
  for (size_t i = 0; i < n; ++i) {
    group[i] = i;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        if (std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y) <= join &&
            group[j] < group[i]) {
          group[i] = group[j];
          changed = true;
        }
      }
    }
  }
  Partners partner(n, -1);
  for (size_t i = 0; i < n; ++i) {
    std::vector<size_t> members;
    for (size_t j = 0; j < n; ++j) {
      if (group[j] == group[i]) {
        members.push_back(j);
      }
    }
    if (members.size() == 2) {
      partner[i] =
          static_cast<int64_t>(members[0] == i ? members[1] : members[0]);
    }
  }
  return partner;
}

// Ends on a grid of quarters with a join of a quarter: many lie exactly the
// join apart, along the axes, and many meet in threes.
TEST(PairedEnds, AgreesWithEveryEndAgainstEveryOther) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<Vec2> ends(random() % 40);
    for (Vec2& end : ends) {
      end = {static_cast<double>(random() % 24) / 4 - 3,
             static_cast<double>(random() % 24) / 4 - 3};
    }
    EXPECT_EQ(pairedEnds(ends, 0.25), pairedByHand(ends, 0.25))
        << "round " << round;
  }
}

}  // namespace
