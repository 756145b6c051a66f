#include "ordering/stop_neighbours.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dxfprep::Stop;
using dxfprep::StopNeighbours;
using Lists = std::vector<std::vector<uint32_t>>;

// Every stop's list, as the neighbours hold them one after another.
Lists nearestStops(const std::vector<Stop>& stops, size_t count) {
  StopNeighbours neighbours(stops, count);
  Lists lists;
  for (uint32_t stop = 0; stop < stops.size(); ++stop) {
    std::span<const uint32_t> list = neighbours.of(stop);
    lists.emplace_back(list.begin(), list.end());
  }
  return lists;
}

Stop closedAt(double x, double y) {
  return {{x, y}, {x, y}};
}

TEST(NearestStops, NoStopsAndASingleStop) {
  EXPECT_TRUE(nearestStops({}, 8).empty());
  EXPECT_EQ(nearestStops({closedAt(1, 1)}, 8), (Lists{{}}));
  // An open stop's two points are its own: it is nobody's neighbour.
  EXPECT_EQ(nearestStops({Stop{{0, 0}, {10, 0}}}, 8), (Lists{{}}));
}

// An open stop A from (0, 0) to (10, 0), closed ones B at (1, 0), C at
// (9, 0) and D at (5, 5). Each list goes nearest first, from each point of
// the stop in turn, each other stop once. From D, B and C are both
// sqrt(41) away, and both ends of A sqrt(50): the lower numbers first.
TEST(NearestStops, NearestFirstEachOnceTiesToTheLowerNumber) {
  std::vector<Stop> stops{Stop{{0, 0}, {10, 0}}, closedAt(1, 0), closedAt(9, 0),
                          closedAt(5, 5)};
  EXPECT_EQ(nearestStops(stops, 8), (Lists{
                                        {1, 3, 2},  // A: B, D, then C
                                        {0, 3, 2},  // B: A 1, D 6.4, C 8
                                        {0, 3, 1},  // C: A 1, D 6.4, B 8
                                        {1, 2, 0},  // D: B and C, then A
                                    }));
}

// Two stops on one spot are each other's nearest.
TEST(NearestStops, StopsOnOneSpot) {
  std::vector<Stop> stops{closedAt(4, 4), closedAt(0, 0), closedAt(4, 4)};
  EXPECT_EQ(nearestStops(stops, 8), (Lists{{2, 1}, {0, 2}, {0, 1}}));
}

}  // namespace
