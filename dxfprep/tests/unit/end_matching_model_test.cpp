// The pairing of ends against the plainest reading of its rule: every two
// ends within the join are joined into a group, and a group of exactly two
// is a pair.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "ordering/end_matching.h"
#include "ordering/path_geometry.h"

namespace {

using dxfprep::Vec2;

std::vector<int64_t> modelPairs(const std::vector<Vec2>& ends, double join) {
  std::vector<size_t> group(ends.size());
  std::iota(group.begin(), group.end(), 0);
  auto root = [&](size_t i) {
    while (group[i] != i) {
      i = group[i];
    }
    return i;
  };
  for (size_t i = 0; i < ends.size(); ++i) {
    for (size_t j = i + 1; j < ends.size(); ++j) {
      if (dxfprep::distance(ends[i], ends[j]) <= join) {
        group[root(j)] = root(i);
      }
    }
  }
  std::vector<std::vector<size_t>> members(ends.size());
  for (size_t i = 0; i < ends.size(); ++i) {
    members[root(i)].push_back(i);
  }
  std::vector<int64_t> partner(ends.size(), -1);
  for (const std::vector<size_t>& list : members) {
    if (list.size() == 2) {
      partner[list[0]] = static_cast<int64_t>(list[1]);
      partner[list[1]] = static_cast<int64_t>(list[0]);
    }
  }
  return partner;
}

struct Drawing {
  const char* name;
  std::vector<Vec2> ends;
  double join;
};

std::vector<Drawing> drawings() {
  std::vector<Drawing> cases;
  std::mt19937_64 random(25);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  // Ends scattered so densely that groups of every size appear.
  for (double join : {0.01, 0.03, 0.1}) {
    Drawing scattered{"scattered", {}, join};
    for (int k = 0; k < 600; ++k) {
      scattered.ends.push_back({uniform(0, 1), uniform(0, 1)});
    }
    cases.push_back(scattered);
  }
  // Ends exactly the join apart along both axes and the diagonal: the
  // lattice joins everything, its rows alone join in chains.
  Drawing lattice{"lattice", {}, 1};
  Drawing rows{"rows", {}, 1};
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 20; ++y) {
      lattice.ends.push_back({double(x), double(y)});
      rows.ends.push_back({double(x), 3.0 * y});
    }
  }
  cases.push_back(lattice);
  cases.push_back(rows);
  // Pairs a little inside and a little outside the join, and ends
  // piled up: two, three and many at one place.
  Drawing piles{"piles", {}, 1e-5};
  for (int k = 0; k < 100; ++k) {
    double x = 10.0 * k;
    piles.ends.push_back({x, 0});
    piles.ends.push_back({x + (k % 2 ? 0.9e-5 : 1.1e-5), 0});
    for (int copy = 0; copy < k % 5; ++copy) {
      piles.ends.push_back({x, 5});
    }
  }
  cases.push_back(piles);
  // Pairs far out, where a cell of the join has few doubles in it, beside
  // pairs near the origin; and with a join of 0 only equal ends meet.
  for (double join : {0.0, 1e-5, 4e-3}) {
    Drawing far{"far", {}, join};
    for (double x : {1e12, 3e15, 1e300, 5.0}) {
      far.ends.push_back({x, x});
      far.ends.push_back({std::nextafter(x, 2 * x), x});
      far.ends.push_back({x, -x});
      far.ends.push_back({x, -x});
    }
    cases.push_back(far);
  }
  // A join beyond the square root of the largest double: distances that
  // overflow are never within it.
  Drawing huge{
      "huge join", {{0, 0}, {1e150, 0}, {-1e155, 0}, {3e155, 7}}, 1e300};
  cases.push_back(huge);
  // The smallest join there is.
  Drawing tiny{"tiny join",
               {{0, 0}, {5e-324, 0}, {1, 1}, {1, 1}, {2, 2}, {2, 2}, {2, 2}},
               5e-324};
  cases.push_back(tiny);
  return cases;
}

TEST(EndMatchingModel, PairsAsTheGroupsOfTheRuleDo) {
  for (const Drawing& drawing : drawings()) {
    SCOPED_TRACE(std::string(drawing.name) + " " +
                 std::to_string(drawing.join));
    EXPECT_EQ(dxfprep::pairedEnds(drawing.ends, drawing.join),
              modelPairs(drawing.ends, drawing.join));
  }
}

// A million ends at one point, and two apart from them that pair: once, each
// of the million was compared with every other.
TEST(EndMatchingModel, AMillionEndsAtOnePointPairNothing) {
  std::vector<Vec2> ends(1'000'000, Vec2{3, 4});
  ends.push_back({10, 10});
  ends.push_back({10, 10.000001});
  std::vector<int64_t> partner = dxfprep::pairedEnds(ends, 1e-5);
  EXPECT_EQ(std::count(partner.begin(), partner.end(), -1), 1'000'000);
  EXPECT_EQ(partner[1'000'000], 1'000'001);
  EXPECT_EQ(partner[1'000'001], 1'000'000);
}

}  // namespace
