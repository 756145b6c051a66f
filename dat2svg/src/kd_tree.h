// A k-d tree that is nothing but an order of the items: the middle item of
// each range splits it on one axis, the axes taken in turn, so the tree
// takes no memory beyond the items. An item has `static constexpr unsigned
// dims` and `double c[dims]`, its coordinates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kd_tree_detail {

// Ranges this short are searched item by item.
constexpr std::ptrdiff_t leafItems = 8;

template <class Item>
unsigned nextAxis(unsigned axis) {
  return axis + 1 == Item::dims ? 0 : axis + 1;
}

template <class Item>
void arrange(Item* first, Item* last, unsigned axis) {
  while (last - first > leafItems) {
    Item* middle = first + (last - first) / 2;
    std::nth_element(first, middle, last, [axis](const Item& a, const Item& b) {
      return a.c[axis] < b.c[axis];
    });
    arrange(first, middle, nextAxis<Item>(axis));
    first = middle + 1;
    axis = nextAxis<Item>(axis);
  }
}

template <class Item>
bool inside(const Item& item, const double* low, const double* high) {
  for (unsigned axis = 0; axis < Item::dims; ++axis) {
    if (item.c[axis] < low[axis] || item.c[axis] > high[axis]) {
      return false;
    }
  }
  return true;
}

template <class Item, class Visit>
bool search(const Item* first, const Item* last, unsigned axis,
            const double* low, const double* high, Visit& visit) {
  while (last - first > leafItems) {
    const Item* middle = first + (last - first) / 2;
    double split = middle->c[axis];
    unsigned next = nextAxis<Item>(axis);
    if (high[axis] < split) {
      last = middle;
    } else if (low[axis] > split) {
      first = middle + 1;
    } else {
      if (inside(*middle, low, high) && visit(*middle)) {
        return true;
      }
      // The side of the box's middle first: what visit narrows there may
      // leave the other side out. Halves, so that the sum cannot overflow.
      if (low[axis] / 2 + high[axis] / 2 <= split) {
        if (search(first, middle, next, low, high, visit)) {
          return true;
        }
        if (high[axis] < split) {
          return false;
        }
        first = middle + 1;
      } else {
        if (search(middle + 1, last, next, low, high, visit)) {
          return true;
        }
        if (low[axis] > split) {
          return false;
        }
        last = middle;
      }
    }
    axis = next;
  }
  for (; first != last; ++first) {
    if (inside(*first, low, high) && visit(*first)) {
      return true;
    }
  }
  return false;
}

}  // namespace kd_tree_detail

// Puts the items in the tree's order.
template <class Item>
void arrangeKdTree(std::vector<Item>& items) {
  kd_tree_detail::arrange(items.data(), items.data() + items.size(), 0);
}

// Calls visit(item) for the items of an arranged tree that lie within
// [low, high] on every axis, until visit returns true; says whether it
// did. visit may narrow low and high as it goes (a search for the
// nearest item does).
template <class Item, class Visit>
bool searchKdTree(const std::vector<Item>& items, const double* low,
                  const double* high, Visit visit) {
  return kd_tree_detail::search(items.data(), items.data() + items.size(), 0,
                                low, high, visit);
}
