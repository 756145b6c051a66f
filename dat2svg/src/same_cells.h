// Items in the order of the cells of their coordinates (sameCell on each
// axis), so that the items the same as one item, every coordinate within
// the resolution, are found by reading a few cells around it, however
// many items coincide. An item has `static constexpr unsigned dims` and
// `double c[dims]`, its coordinates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "geometry.h"

namespace same_cells_detail {

// A hair more than sameReach: the rounding of v - sameReach and of
// v + sameReach must lose no value that sameCoordinate takes as v.
constexpr double searchReach = sameReach * (1 + 0x1p-40);

template <class Item>
double cellOn(const Item& item, unsigned axis) {
  return sameCell(item.c[axis]);
}

// Sorts on one axis, then each run of one cell on the next: n log n a
// level, dims levels.
template <class Item>
void sortFrom(Item* first, Item* last, unsigned axis) {
  std::sort(first, last, [axis](const Item& a, const Item& b) {
    return a.c[axis] < b.c[axis];
  });
  if (axis + 1 == Item::dims) {
    return;
  }
  while (first != last) {
    double cell = cellOn(*first, axis);
    Item* runEnd = std::find_if(first, last, [&](const Item& item) {
      return cellOn(item, axis) != cell;
    });
    if (runEnd - first > 1) {
      sortFrom(first, runEnd, axis + 1);
    }
    first = runEnd;
  }
}

// The first item of [first, last) for which inside is false, inside being
// true on a leading part of them: galloping from first, so that it costs
// the logarithm of the distance, as neighbours lie close in the order.
template <class Item, class Inside>
Item* partitionFrom(Item* first, Item* last, Inside inside) {
  std::ptrdiff_t count = last - first;
  std::ptrdiff_t bound = 1;
  while (bound < count && inside(first[bound])) {
    bound *= 2;
  }
  return std::partition_point(first + bound / 2, first + std::min(bound, count),
                              inside);
}

// The same, galloping back from near, where inside is false.
template <class Item, class Inside>
Item* partitionBefore(Item* first, Item* near, Inside inside) {
  std::ptrdiff_t count = near - first;
  std::ptrdiff_t bound = 1;
  while (bound <= count && !inside(near[-bound])) {
    bound *= 2;
  }
  return std::partition_point(near - std::min(bound, count), near - bound / 2,
                              inside);
}

// Within [first, last), whose items share their cells on the axes before
// this one and come in the order of their cell on this one; near is an
// item of the first axis's range close to the cells searched for.
template <class Item, class Visit>
bool around(Item* first, Item* last, Item* near, unsigned axis,
            const double* lowCell, const double* highCell, Visit& visit) {
  auto below = [&](const Item& item) {
    return cellOn(item, axis) < lowCell[axis];
  };
  if (near == nullptr) {
    first = partitionFrom(first, last, below);
  } else if (below(*near)) {
    first = partitionFrom(near, last, below);
  } else {
    first = partitionBefore(first, near, below);
  }
  while (first != last && cellOn(*first, axis) <= highCell[axis]) {
    double cell = cellOn(*first, axis);
    Item* runEnd = partitionFrom(first, last, [&](const Item& item) {
      return cellOn(item, axis) <= cell;
    });
    bool done = axis + 1 == Item::dims
                    ? visit(first, runEnd)
                    : around(first, runEnd, static_cast<Item*>(nullptr),
                             axis + 1, lowCell, highCell, visit);
    if (done) {
      return true;
    }
    first = runEnd;
  }
  return false;
}

}  // namespace same_cells_detail

// Puts the items of each cell together, the cells in the order of their
// cells on the first axis, then the second, and so on: n log n for each
// axis. The items of one cell may then be put in any order.
template <class Item>
void sortIntoCells(std::vector<Item>& items) {
  if (!items.empty()) {
    same_cells_detail::sortFrom(items.data(), items.data() + items.size(), 0);
  }
}

// Whether two items lie in one cell: then they are the same on every axis.
template <class Item>
bool sameCells(const Item& a, const Item& b) {
  for (unsigned axis = 0; axis < Item::dims; ++axis) {
    if (same_cells_detail::cellOn(a, axis) !=
        same_cells_detail::cellOn(b, axis)) {
      return false;
    }
  }
  return true;
}

// Calls visit(first, last) for the items of each cell that may hold an
// item the same as c on every axis, until visit returns true; says
// whether it did. Those are at most seven cells an axis, each found by
// galloping searches from near, an item of items close to them in the
// order (the item whose coordinates c are, or one of nearly the same
// first coordinate); the items of the cells are not read.
template <class Item, class Visit>
bool searchCellsAround(std::vector<Item>& items, const Item& near,
                       const double* c, Visit visit) {
  double lowCell[Item::dims];
  double highCell[Item::dims];
  for (unsigned axis = 0; axis < Item::dims; ++axis) {
    lowCell[axis] = sameCell(c[axis] - same_cells_detail::searchReach);
    highCell[axis] = sameCell(c[axis] + same_cells_detail::searchReach);
  }
  Item* first = items.data();
  return same_cells_detail::around(first, first + items.size(),
                                   first + (&near - items.data()), 0, lowCell,
                                   highCell, visit);
}
