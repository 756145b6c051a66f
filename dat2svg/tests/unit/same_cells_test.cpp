// The cells that find the same values: values near zero, near 2^36 where
// the cells end, near the largest doubles, and crowds of points that are
// nearly the same, against comparing every value with every other.
#include "same_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "geometry.h"

namespace {

struct Item {
  static constexpr unsigned dims = 2;
  double c[dims];
  int id;
};

// Values around base: a few units of the last decimal either way in
// steps of a fifth of a unit, and the doubles right next to them.
std::vector<double> valuesAround(double base) {
  std::vector<double> values;
  for (int step = -15; step <= 15; ++step) {
    double v = base + step * 2e-6;
    values.push_back(v);
    values.push_back(std::nextafter(v, -std::numeric_limits<double>::max()));
    values.push_back(std::nextafter(v, std::numeric_limits<double>::max()));
  }
  return values;
}

const double bases[] = {0,
                        1e-310,
                        0.00001,
                        38,
                        -98765.00001,
                        0x1p35,
                        0x1p36 - 0x1p-17,
                        0x1p36,
                        -0x1p36,
                        0x1p37,
                        1e10,
                        1e12,
                        1e300,
                        std::numeric_limits<double>::max()};

TEST(SameCell, OneCellIsTheSameAndTheSameAreInTheCellsAround) {
  for (double base : bases) {
    SCOPED_TRACE(base);
    std::vector<double> values = valuesAround(base);
    std::vector<Item> items;
    for (double v : values) {
      items.push_back({{v, 0}, static_cast<int>(items.size())});
    }
    sortIntoCells(items);
    for (double v : values) {
      for (double u : values) {
        if (sameCell(u) == sameCell(v)) {
          EXPECT_TRUE(sameCoordinate(u, v)) << u << " " << v;
        }
      }
      // Every value the same as v is in a cell that the search hands
      // over, and those are at most seven.
      std::set<int> handed;
      int cells = 0;
      double c[2] = {v, 0};
      searchCellsAround(items, items.front(), c,
                        [&](const Item* first, const Item* last) {
                          ++cells;
                          for (; first != last; ++first) {
                            handed.insert(first->id);
                          }
                          return false;
                        });
      EXPECT_LE(cells, 7);
      for (const Item& item : items) {
        if (sameCoordinate(item.c[0], v)) {
          EXPECT_EQ(handed.count(item.id), 1u) << item.c[0] << " " << v;
        }
      }
    }
  }
}

// Points in a few crowds closer together than the resolution and a few
// units apart, so that one point meets some of another crowd and not
// others.
std::vector<Item> crowds(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> crowd(0, 3);
  std::uniform_int_distribution<int> nudge(0, 4);
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    items.push_back({{5 + crowd(random) * 1.3e-5 + nudge(random) * 1e-6,
                      -7 + crowd(random) * 1.3e-5 + nudge(random) * 1e-6},
                     i});
  }
  return items;
}

TEST(SameCells, CrowdsAgainstEveryPointWithEveryOther) {
  std::mt19937 random(29);
  for (int round = 0; round < 20; ++round) {
    std::vector<Item> items = crowds(random, 400);
    sortIntoCells(items);
    for (std::size_t i = 1; i < items.size(); ++i) {
      // Each cell's points are together, the cells in order.
      const Item& a = items[i - 1];
      const Item& b = items[i];
      bool inOrder = sameCell(a.c[0]) < sameCell(b.c[0]) ||
                     (sameCell(a.c[0]) == sameCell(b.c[0]) &&
                      sameCell(a.c[1]) <= sameCell(b.c[1]));
      ASSERT_TRUE(inOrder) << i;
    }
    for (const Item& p : items) {
      if (sameCells(p, items[items.size() / 2])) {
        EXPECT_TRUE(meets({p.c[0], p.c[1]}, {items[items.size() / 2].c[0],
                                             items[items.size() / 2].c[1]}));
      }
      std::set<int> handed;
      double c[2] = {p.c[0], p.c[1]};
      searchCellsAround(items, p, c, [&](const Item* first, const Item* last) {
        for (; first != last; ++first) {
          handed.insert(first->id);
        }
        return false;
      });
      for (const Item& q : items) {
        if (meets({p.c[0], p.c[1]}, {q.c[0], q.c[1]})) {
          ASSERT_EQ(handed.count(q.id), 1u);
        }
      }
    }
  }
}

}  // namespace
