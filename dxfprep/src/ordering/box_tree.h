// A k-d tree over boxes, for the ordering's searches of what holds a point
// and what lies nearest.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ordering/path_geometry.h"

namespace dxfprep {

// A k-d tree over boxes (a point is a box of no size): finds the boxes that
// hold a point, and the nearest of the items that are switched on. Items
// are numbered as the boxes were given; all start switched off.
class BoxTree {
 public:
  explicit BoxTree(const std::vector<Box>& boxes);

  void setActive(size_t item, bool active);

  // Every item, switched on or not, whose box holds the point.
  void findContaining(Vec2 p, const std::function<void(size_t)>& found) const;

  // Up to `count` switched-on items nearest to the point, nearest first and
  // of equal distances the lowest number first. `distance` gives an item's
  // distance from the point and must never be less than that of its box.
  std::vector<size_t> nearest(
      Vec2 p, size_t count,
      const std::function<double(size_t)>& distance) const;

 private:
  struct Node {
    Box box;
    uint32_t first = 0;  // into order_
    uint32_t count = 0;
    int32_t left = -1;  // no children: a leaf
    int32_t right = -1;
    int32_t parent = -1;
    uint32_t active = 0;
  };
  struct Search;

  int32_t build(uint32_t first, uint32_t count, int32_t parent);
  void search(int32_t node, Search& state) const;

  std::vector<Box> boxes_;
  std::vector<Vec2> centres_;
  std::vector<uint32_t> order_;
  std::vector<int32_t> leafOf_;
  std::vector<bool> active_;
  std::vector<Node> nodes_;
};

}  // namespace dxfprep
