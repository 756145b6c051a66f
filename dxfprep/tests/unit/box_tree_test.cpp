#include "ordering/box_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using dxfprep::Box;
using dxfprep::BoxTree;
using dxfprep::Vec2;

Box pointBox(double x, double y) {
  Box box;
  box.add(Vec2{x, y});
  return box;
}

Box rectangle(double minX, double minY, double maxX, double maxY) {
  Box box;
  box.add(Vec2{minX, minY});
  box.add(Vec2{maxX, maxY});
  return box;
}

// The distance of item `i` of `boxes` (points) from `p`, as the ordering
// measures it.
auto distanceFrom(const std::vector<Box>& boxes, Vec2 p) {
  return [&boxes, p](size_t i) {
    return dxfprep::distance(p, Vec2{boxes[i].minX, boxes[i].minY});
  };
}

std::vector<size_t> containing(const BoxTree& tree, Vec2 p) {
  std::vector<size_t> found;
  tree.findContaining(p, [&](size_t item) { found.push_back(item); });
  std::sort(found.begin(), found.end());
  return found;
}

TEST(BoxTree, EmptyTreeFindsNothing) {
  std::vector<Box> none;
  BoxTree tree(none);
  EXPECT_TRUE(containing(tree, {0, 0}).empty());
  EXPECT_TRUE(tree.nearest({0, 0}, 3, distanceFrom(none, {0, 0})).empty());
}

TEST(BoxTree, SingleItemIsNearestOnlyWhileSwitchedOn) {
  std::vector<Box> boxes{pointBox(1, 1)};
  BoxTree tree(boxes);
  auto away = distanceFrom(boxes, {5, 5});
  EXPECT_TRUE(tree.nearest({5, 5}, 1, away).empty());
  tree.setActive(0, true);
  EXPECT_EQ(tree.nearest({5, 5}, 1, away), std::vector<size_t>{0});
  EXPECT_EQ(tree.nearest({5, 5}, 4, away), std::vector<size_t>{0});
  EXPECT_TRUE(tree.nearest({5, 5}, 0, away).empty());
  tree.setActive(0, true);  // twice on is once on
  tree.setActive(0, false);
  EXPECT_TRUE(tree.nearest({5, 5}, 1, away).empty());
}

// Twelve points lie exactly 5 from the origin ((3, 4) and its like), among
// twenty farther away, more than a leaf holds: of equal distances the lowest
// numbers come first, wherever the tree has put them.
TEST(BoxTree, TiesAtEqualDistanceGoToTheLowestNumber) {
  std::vector<Box> boxes;
  for (int i = 0; i < 20; ++i) {
    boxes.push_back(pointBox(10 + i, 10 - i));  // 0..19: all beyond 5
  }
  const Vec2 ring[] = {{5, 0},  {4, 3},   {3, 4},   {0, 5},  {-3, 4}, {-4, 3},
                       {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
  for (Vec2 p : ring) {
    boxes.push_back(pointBox(p.x, p.y));  // 20..31
  }
  std::reverse(boxes.begin(), boxes.end());  // the ring is now 0..11
  BoxTree tree(boxes);
  for (size_t i = 0; i < boxes.size(); ++i) {
    tree.setActive(i, true);
  }
  auto away = distanceFrom(boxes, {0, 0});
  EXPECT_EQ(tree.nearest({0, 0}, 4, away), (std::vector<size_t>{0, 1, 2, 3}));
  tree.setActive(1, false);
  tree.setActive(2, false);
  EXPECT_EQ(tree.nearest({0, 0}, 4, away), (std::vector<size_t>{0, 3, 4, 5}));
  // The ten of the ring still on, then the nearest of the rest: (10, 10),
  // item 31, some 14.1 away.
  std::vector<size_t> all = tree.nearest({0, 0}, 11, away);
  EXPECT_EQ(all, (std::vector<size_t>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 31}));
}

// A point on the edge or the corner of a box lies in it; a box switched off
// is still found.
TEST(BoxTree, ContainingTakesEdgesAndSwitchedOffBoxes) {
  std::vector<Box> boxes;
  for (int i = 0; i < 12; ++i) {
    boxes.push_back(rectangle(i, 0, i + 1, 1));
  }
  boxes.push_back(pointBox(3, 1));  // 12: a box of no size
  BoxTree tree(boxes);
  tree.setActive(2, true);
  EXPECT_EQ(containing(tree, {2.5, 0.5}), std::vector<size_t>{2});
  EXPECT_EQ(containing(tree, {3, 0.5}), (std::vector<size_t>{2, 3}));
  EXPECT_EQ(containing(tree, {3, 1}), (std::vector<size_t>{2, 3, 12}));
  EXPECT_EQ(containing(tree, {12, 0}), std::vector<size_t>{11});
  EXPECT_TRUE(containing(tree, {12.5, 0}).empty());
  EXPECT_TRUE(containing(tree, {5, 1.0000001}).empty());
}

// The plain way: every switched-on item, sorted by distance and number.
std::vector<size_t> nearestByHand(const std::vector<Box>& boxes,
                                  const std::vector<bool>& on, Vec2 p,
                                  size_t count) {
  std::vector<std::pair<double, size_t>> all;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (on[i]) {
      all.emplace_back(distanceFrom(boxes, p)(i), i);
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<size_t> items;
  for (size_t k = 0; k < all.size() && k < count; ++k) {
    items.push_back(all[k].second);
  }
  return items;
}

// Points on a coarse grid, so that many lie at equal distances and many on
// one spot, some switched off, against the plain search.
TEST(BoxTree, NearestAgreesWithThePlainSearch) {
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    size_t size = 1 + random() % 300;
    std::vector<Box> boxes;
    for (size_t i = 0; i < size; ++i) {
      boxes.push_back(pointBox(static_cast<double>(random() % 10),
                               static_cast<double>(random() % 10)));
    }
    BoxTree tree(boxes);
    std::vector<bool> on(size);
    for (size_t i = 0; i < size; ++i) {
      on[i] = random() % 4 != 0;
      tree.setActive(i, on[i]);
    }
    for (int query = 0; query < 20; ++query) {
      Vec2 p{static_cast<double>(random() % 12) - 1,
             static_cast<double>(random() % 12) - 1};
      size_t count = random() % 12;
      EXPECT_EQ(tree.nearest(p, count, distanceFrom(boxes, p)),
                nearestByHand(boxes, on, p, count))
          << "round " << round << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

}  // namespace
