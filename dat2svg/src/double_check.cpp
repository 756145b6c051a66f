#include "double_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "geometry.h"
#include "kd_tree.h"

namespace {

template <class Key>
using Coordinates = std::array<double, Key::dims>;

// Copied out one by one: a packed key's doubles may lie off their
// alignment, and only the key itself may be read in place.
template <class Key>
Coordinates<Key> coordinatesOf(const Key& key) {
  Coordinates<Key> c;
  for (unsigned axis = 0; axis < Key::dims; ++axis) {
    c[axis] = key.c[axis];
  }
  return c;
}

template <class Key>
bool sameKey(const Key& a, const Coordinates<Key>& b) {
  for (unsigned axis = 0; axis < Key::dims; ++axis) {
    if (!sameCoordinate(a.c[axis], b[axis])) {
      return false;
    }
  }
  return true;
}

// The line number of a key before lineNumber with the same coordinates as
// c, or 0 when there is none.
template <class Key>
std::uint32_t earlierTwin(const std::vector<Key>& keys,
                          const Coordinates<Key>& c, std::uint32_t lineNumber) {
  double low[Key::dims];
  double high[Key::dims];
  for (unsigned axis = 0; axis < Key::dims; ++axis) {
    low[axis] = c[axis] - sameReach;
    high[axis] = c[axis] + sameReach;
  }
  std::uint32_t found = 0;
  searchKdTree(keys, low, high, [&](const Key& other) {
    if (other.lineNumber < lineNumber && sameKey(other, c)) {
      found = other.lineNumber;
      return true;
    }
    return false;
  });
  return found;
}

// A k-d tree over all of a key's coordinates, where the ends are swept
// in two: many records may share an end (a star of lines), and only all
// their coordinates together tell them apart.
template <class Key>
void findTwins(std::vector<Key>& keys, std::vector<DrawnTwice>& found) {
  arrangeKdTree(keys);
  for (const Key& key : keys) {
    Coordinates<Key> c = coordinatesOf(key);
    std::uint32_t twin = earlierTwin(keys, c, key.lineNumber);
    if constexpr (Key::dims == 4) {
      // Ends of nearly the same x may be in the other order in the twin.
      if (twin == 0 && std::fabs(c[0] - c[2]) <= 2 * sameReach) {
        twin = earlierTwin(keys, {c[2], c[3], c[0], c[1]}, key.lineNumber);
      }
    }
    if (twin != 0) {
      found.push_back({key.lineNumber, twin});
    }
  }
  std::vector<Key>().swap(keys);
}

bool comesFirst(Point a, Point b) {
  return a.x < b.x || (a.x == b.x && a.y < b.y);
}

}  // namespace

void DoubleCheck::reserve(std::uint64_t lines, std::uint64_t arcs,
                          std::uint64_t circles) {
  lines_.reserve(lines);
  arcs_.reserve(arcs);
  // Arcs may become circles; room that is not used is never touched.
  circles_.reserve(circles + arcs);
}

void DoubleCheck::add(std::uint32_t lineNumber, const Shape& shape) {
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    Point a = line->start;
    Point b = line->end;
    if (comesFirst(b, a)) {
      std::swap(a, b);
    }
    lines_.push_back({{a.x, a.y, b.x, b.y}, lineNumber});
  } else if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    Point c = arc->centre;
    if (meets(arc->start, arc->end) && arcSweep(*arc) > std::numbers::pi) {
      circles_.push_back({{c.x, c.y, arcRadius(*arc)}, lineNumber});
      return;
    }
    Point from = arc->start;
    Point to = arc->end;
    if (arc->turn == Turn::clockwise) {
      std::swap(from, to);
    }
    arcs_.push_back({{c.x, c.y, from.x, from.y, to.x, to.y}, lineNumber});
  } else {
    const auto& circle = std::get<CircleShape>(shape);
    circles_.push_back(
        {{circle.centre.x, circle.centre.y, std::fabs(circle.radius)},
         lineNumber});
  }
}

std::vector<DrawnTwice> DoubleCheck::finish() {
  std::vector<DrawnTwice> found;
  findTwins(lines_, found);
  findTwins(arcs_, found);
  findTwins(circles_, found);
  std::sort(found.begin(), found.end(),
            [](const DrawnTwice& a, const DrawnTwice& b) {
              return a.lineNumber < b.lineNumber;
            });
  return found;
}
