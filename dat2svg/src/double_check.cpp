#include "double_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "geometry.h"
#include "same_cells.h"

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

// The earliest line before lineNumber of a key with the same coordinates
// as c, or 0 when there is none; near is a key close to c in the order.
// Each cell around c is read from its first key (the earliest) up to
// lineNumber, or up to the first that is the same.
template <class Key>
std::uint32_t earliestTwin(std::vector<Key>& keys, const Key& near,
                           const Coordinates<Key>& c,
                           std::uint32_t lineNumber) {
  std::uint32_t found = lineNumber;
  searchCellsAround(
      keys, near, c.data(), [&](const Key* first, const Key* last) {
        for (; first != last && first->lineNumber < found; ++first) {
          if (sameKey(*first, c)) {
            found = first->lineNumber;
            break;
          }
        }
        return false;
      });
  return found == lineNumber ? 0 : found;
}

// The keys of one cell are all the same, so each but the earliest repeats
// the earliest. Only the earliest key of a cell is looked for in the
// cells around it, and a cell is read only by the earliest keys of the
// few cells around it: n log n in all, whatever the number of records
// that coincide. Many records may share an end (a star of lines), and
// only all their coordinates together tell them apart.
template <class Key>
void findTwins(std::vector<Key>& keys, std::vector<DrawnTwice>& found) {
  sortIntoCells(keys);
  auto byLine = [](const Key& a, const Key& b) {
    return a.lineNumber < b.lineNumber;
  };
  for (auto cell = keys.begin(); cell != keys.end();) {
    auto cellEnd = std::find_if(cell + 1, keys.end(), [&](const Key& key) {
      return !sameCells(key, *cell);
    });
    std::sort(cell, cellEnd, byLine);
    cell = cellEnd;
  }
  for (auto cell = keys.begin(); cell != keys.end();) {
    const Key& earliest = *cell;
    auto next = cell + 1;
    for (; next != keys.end() && sameCells(*next, earliest); ++next) {
      found.push_back({next->lineNumber, earliest.lineNumber});
    }
    Coordinates<Key> c = coordinatesOf(earliest);
    std::uint32_t twin = earliestTwin(keys, earliest, c, earliest.lineNumber);
    if constexpr (Key::dims == 4) {
      // Ends of nearly the same x may be in the other order in the twin.
      if (std::fabs(c[0] - c[2]) <= 2 * sameReach) {
        std::uint32_t reversed =
            earliestTwin(keys, earliest, {c[2], c[3], c[0], c[1]},
                         twin == 0 ? earliest.lineNumber : twin);
        twin = reversed != 0 ? reversed : twin;
      }
    }
    if (twin != 0) {
      found.push_back({earliest.lineNumber, twin});
    }
    cell = next;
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
