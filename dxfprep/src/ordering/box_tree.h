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
  // Built in O(n log n), with up to `leafSize` boxes a leaf. Larger leaves
  // take less memory; the order in which findContaining meets the boxes
  // depends on it, the nearest items do not.
  static constexpr uint32_t smallLeaves = 8;
  explicit BoxTree(std::vector<Box> boxes, uint32_t leafSize = smallLeaves);

  const Box& box(size_t item) const {
    return boxes_[item];
  }

  // O(log n).
  void setActive(size_t item, bool active);

  // Every item, switched on or not, whose box holds the point.
  void findContaining(Vec2 p, const std::function<void(size_t)>& found) const;

  // Every item, switched on or not, whose box has a point in common with
  // the given one, until `found` returns false.
  void findOverlapping(const Box& box,
                       const std::function<bool(size_t)>& found) const;

  // Every item, switched on or not, whose box holds the inner box and
  // touches none of its sides; in the same order as findContaining finds
  // them. A branch of boxes that do not hold it, however many lie at one
  // place, is passed over whole.
  void findEnclosing(const Box& inner,
                     const std::function<void(size_t)>& found) const;

  // Up to `count` switched-on items nearest to the point, nearest first and
  // of equal distances the lowest number first. `distance` gives an item's
  // distance from the point and must never be less than that of its box.
  // A branch is passed over when its box lies further than the last item
  // kept, or as far and its lowest switched-on number is higher, so that
  // items at equal distances cost no more than others: O(log n) a query
  // for boxes in general position; a query from the centre of a ring of
  // items with none nearer looks at the whole ring.
  std::vector<size_t> nearest(
      Vec2 p, size_t count,
      const std::function<double(size_t)>& distance) const;

 private:
  template <typename Wanted>
  void walk(const Wanted& wanted,
            const std::function<bool(size_t)>& found) const;

  struct Node {
    Box box;
    uint32_t first = 0;  // into order_
    uint32_t count = 0;
    int32_t left = -1;  // no children: a leaf
    int32_t right = -1;
    int32_t parent = -1;
    uint32_t active = 0;
    uint32_t lowestActive = noItem;  // the lowest switched-on number
  };
  static constexpr uint32_t noItem = UINT32_MAX;
  // A branch still to look into, by the distance of its box and its lowest
  // switched-on number: the nearest first.
  struct Branch {
    double distance;
    uint32_t lowest;
    int32_t node;

    bool operator>(const Branch& other) const {
      if (distance != other.distance) {
        return distance > other.distance;
      }
      return lowest != other.lowest ? lowest > other.lowest : node > other.node;
    }
    bool operator<(const Branch& other) const {
      return other > *this;
    }
  };
  class Kept;

  int32_t build(uint32_t first, uint32_t count, int32_t parent,
                const std::vector<Vec2>& centres);
  void offerLeaf(const Node& node, Vec2 p, Kept& kept,
                 const std::function<double(size_t)>& distance) const;
  bool depthFirst(int32_t index, Vec2 p, Kept& kept,
                  const std::function<double(size_t)>& distance,
                  long& budget) const;
  void bestFirst(Vec2 p, Kept& kept,
                 const std::function<double(size_t)>& distance) const;
  uint32_t lowestActiveIn(const Node& node) const;

  uint32_t leafSize_;
  std::vector<Box> boxes_;
  std::vector<uint32_t> order_;
  std::vector<int32_t> leafOf_;
  std::vector<bool> active_;
  std::vector<Node> nodes_;
  // The branches a search leaves waiting, kept from one search to the next
  // so that each does not make its own.
  mutable std::vector<Branch> waiting_;
};

}  // namespace dxfprep
