#include "ordering/tour_improvement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using dxfprep::improveTour;
using dxfprep::Stop;
using dxfprep::Vec2;
using Tour = std::vector<uint32_t>;
using Around = std::vector<std::vector<uint32_t>>;

constexpr long plenty = 1'000'000;

Stop closedAt(double x, double y) {
  return {{x, y}, {x, y}};
}

// The length of the moves of a tour from the origin.
double moves(const Tour& tour, const std::vector<Stop>& stops) {
  Vec2 at{};
  double length = 0;
  for (uint32_t s : tour) {
    length += std::hypot(stops[s].in.x - at.x, stops[s].in.y - at.y);
    at = stops[s].out;
  }
  return length;
}

bool sameStop(const Stop& a, const Stop& b) {
  return a.in.x == b.in.x && a.in.y == b.in.y && a.out.x == b.out.x &&
         a.out.y == b.out.y && a.turned == b.turned;
}

TEST(ImproveTour, EmptyTourAndASingleStopStayAsTheyAre) {
  Tour none;
  std::vector<Stop> noStops;
  improveTour(none, noStops, {}, plenty);
  EXPECT_TRUE(none.empty());

  // A single stop is left as the nearest order handed it over, even entered
  // at its far end: the improvement only moves stops against each other.
  Tour one{0};
  std::vector<Stop> stops{Stop{{9, 0}, {1, 0}}};
  improveTour(one, stops, {{}}, plenty);
  EXPECT_EQ(one, Tour{0});
  EXPECT_TRUE(sameStop(stops[0], Stop{{9, 0}, {1, 0}}));
}

TEST(ImproveTour, NoStepsChangeNothing) {
  Tour tour{0, 3, 2, 1};
  std::vector<Stop> stops{closedAt(1, 0), closedAt(2, 0), closedAt(3, 0),
                          closedAt(4, 0)};
  improveTour(tour, stops, {{}, {}, {}, {}}, 0);
  EXPECT_EQ(tour, (Tour{0, 3, 2, 1}));
}

// Segments along the x axis, the first from 1 to 2, the others visited
// from the far end and each drawn towards the origin: the moves are 1, 6,
// 1 and 1. Worked backwards, the stretch after the first gives moves of 1
// each, 4 in all: the three stops are turned.
TEST(ImproveTour, StretchDrawnTheWrongWayIsTurned) {
  Tour tour{0, 3, 2, 1};
  std::vector<Stop> stops{Stop{{1, 0}, {2, 0}}, Stop{{4, 0}, {3, 0}},
                          Stop{{6, 0}, {5, 0}}, Stop{{8, 0}, {7, 0}}};
  EXPECT_EQ(moves(tour, stops), 9);
  improveTour(tour, stops, {{}, {}, {}, {}}, plenty);
  EXPECT_EQ(tour, (Tour{0, 1, 2, 3}));
  EXPECT_TRUE(sameStop(stops[0], Stop{{1, 0}, {2, 0}}));
  EXPECT_TRUE(sameStop(stops[1], Stop{{3, 0}, {4, 0}, true}));
  EXPECT_TRUE(sameStop(stops[2], Stop{{5, 0}, {6, 0}, true}));
  EXPECT_TRUE(sameStop(stops[3], Stop{{7, 0}, {8, 0}, true}));
  EXPECT_EQ(moves(tour, stops), 4);
}

// Two rows of slots, each slot from x = 2i + 1 to 2i + 2, the first row at
// y = 0, the second at `y`.
std::vector<Stop> rowsOfSlots(int perRow, double y) {
  std::vector<Stop> stops;
  for (double row : {0.0, y}) {
    for (int i = 0; i < perRow; ++i) {
      stops.push_back(Stop{{2.0 * i + 1, row}, {2.0 * i + 2, row}});
    }
  }
  return stops;
}

// Five slots a row, 2 apart: stops 0-4 and 5-9. Cut row after row from the
// left, the head goes back across the sheet from (10, 0) to (1, 2): moves
// of 1, 4, sqrt(85) and 4. The best tour takes the second row backwards,
// each slot turned: 1, 4, 2 and 4, 11 in all, and no tour is shorter (ten
// stops need nine moves of at least 1 and one of at least 2 between the
// rows, and the first move is at least 1). Moving runs of up to three
// slots cannot get there; working the whole row backwards (2-opt) does.
TEST(ImproveTour, TwoOptUntanglesRowsCutFromTheSameSide) {
  Tour tour{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<Stop> stops = rowsOfSlots(5, 2);
  EXPECT_DOUBLE_EQ(moves(tour, stops), 9 + std::sqrt(85.0));
  improveTour(tour, stops, Around(10), plenty);
  EXPECT_EQ(tour, (Tour{0, 1, 2, 3, 4, 9, 8, 7, 6, 5}));
  for (uint32_t s = 0; s < 10; ++s) {
    EXPECT_EQ(stops[s].turned, s >= 5) << s;
  }
  EXPECT_EQ(moves(tour, stops), 11);
}

// Three slots a row, 4 apart, the last of the second row an outline around
// the first of it: working that row backwards would save 2.4 but cut the
// outline first, so it may not be done.
TEST(ImproveTour, TwoOptKeepsAContourAfterItsHole) {
  Tour tour{0, 1, 2, 3, 4, 5};
  std::vector<Stop> stops = rowsOfSlots(3, 4);
  Around around(6);
  around[3] = {5};
  double before = moves(tour, stops);
  improveTour(tour, stops, around, plenty);
  auto place = [&](uint32_t s) {
    return std::find(tour.begin(), tour.end(), s) - tour.begin();
  };
  EXPECT_LT(place(3), place(5));
  EXPECT_LE(moves(tour, stops), before);
}

// Many holes in plates on a sheet, drawn at random: the tour is a
// permutation, no plate comes before a hole of it, and the moves are no
// longer than before.
TEST(ImproveTour, KeepsEveryStopAndEveryContourAfterItsHoles) {
  std::mt19937 random(3);
  std::vector<Stop> stops;
  Around around;
  Tour tour;
  for (int plate = 0; plate < 30; ++plate) {
    double x = (plate % 6) * 100.0;
    double y = (plate / 6) * 80.0;
    uint32_t outline = static_cast<uint32_t>(stops.size()) + 5;
    for (int hole = 0; hole < 5; ++hole) {
      stops.push_back(closedAt(x + 10 + static_cast<double>(random() % 80),
                               y + 10 + static_cast<double>(random() % 60)));
      around.push_back({outline});
    }
    stops.push_back(closedAt(x, y));
    around.emplace_back();
  }
  for (uint32_t s = 0; s < stops.size(); ++s) {
    tour.push_back(s);
  }
  std::shuffle(tour.begin(), tour.end(), random);
  // Bring each outline after its holes, as the ordering hands it over.
  std::stable_partition(tour.begin(), tour.end(),
                        [&](uint32_t s) { return !around[s].empty(); });
  double before = moves(tour, stops);
  improveTour(tour, stops, around, plenty);
  Tour sorted = tour;
  std::sort(sorted.begin(), sorted.end());
  for (uint32_t s = 0; s < sorted.size(); ++s) {
    ASSERT_EQ(sorted[s], s);
  }
  std::vector<size_t> place(tour.size());
  for (size_t k = 0; k < tour.size(); ++k) {
    place[tour[k]] = k;
  }
  for (uint32_t s = 0; s < stops.size(); ++s) {
    for (uint32_t outer : around[s]) {
      EXPECT_LT(place[s], place[outer]) << "hole " << s;
    }
  }
  EXPECT_LT(moves(tour, stops), before);
}

// The work is counted in steps, not time: the same bound gives the same
// tour on every run, and a small bound stops short of a large one.
TEST(ImproveTour, FixedWorkBoundGivesTheSameTourEveryRun) {
  std::mt19937 random(5);
  std::vector<Stop> stops;
  Tour tour;
  for (uint32_t s = 0; s < 300; ++s) {
    stops.push_back(Stop{{static_cast<double>(random() % 1000),
                          static_cast<double>(random() % 1000)},
                         {static_cast<double>(random() % 1000),
                          static_cast<double>(random() % 1000)}});
    tour.push_back(s);
  }
  Around around(stops.size());
  auto improved = [&](long steps) {
    Tour t = tour;
    std::vector<Stop> s = stops;
    improveTour(t, s, around, steps);
    return std::pair(t, s);
  };
  auto [first, firstStops] = improved(2000);
  for (int run = 0; run < 3; ++run) {
    auto [again, againStops] = improved(2000);
    EXPECT_EQ(again, first);
    for (size_t s = 0; s < stops.size(); ++s) {
      EXPECT_TRUE(sameStop(againStops[s], firstStops[s])) << s;
    }
  }
  auto [further, furtherStops] = improved(plenty);
  EXPECT_NE(further, first);
  EXPECT_LT(moves(further, furtherStops), moves(first, firstStops));
  EXPECT_LT(moves(first, firstStops), moves(tour, stops));
}

}  // namespace
