#include "ordering/end_matching.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ordering/path_geometry.h"

namespace dxfprep {
namespace {

// Cells of a grid no finer than this many across the drawing, so that a
// cell number always fits.
constexpr double mostCells = 1e15;

struct CellEntry {
  int64_t x;
  int64_t y;
  uint32_t end;

  bool operator<(const CellEntry& other) const {
    return x != other.x ? x < other.x
                        : (y != other.y ? y < other.y : end < other.end);
  }
};

class Groups {
 public:
  explicit Groups(size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  size_t root(size_t item) {
    while (parent_[item] != item) {
      parent_[item] = parent_[parent_[item]];
      item = parent_[item];
    }
    return item;
  }
  void unite(size_t a, size_t b) {
    a = root(a);
    b = root(b);
    if (a != b) {
      parent_[std::max(a, b)] = std::min(a, b);
    }
  }

 private:
  std::vector<size_t> parent_;
};

}  // namespace

std::vector<int64_t> pairedEnds(const std::vector<Vec2>& ends, double join) {
  double reach = 0;
  for (Vec2 end : ends) {
    reach = std::max({reach, std::fabs(end.x), std::fabs(end.y)});
  }
  double cell = join > 0 ? join : 1;
  cell = std::max(cell, reach / mostCells);

  std::vector<CellEntry> cells;
  cells.reserve(ends.size());
  for (uint32_t i = 0; i < ends.size(); ++i) {
    cells.push_back({static_cast<int64_t>(std::floor(ends[i].x / cell)),
                     static_cast<int64_t>(std::floor(ends[i].y / cell)), i});
  }
  std::sort(cells.begin(), cells.end());

  // Sorted by column, then row: the three cells of a column next to an
  // end's own cell lie one after the other.
  Groups groups(ends.size());
  for (const CellEntry& entry : cells) {
    for (int64_t dx = -1; dx <= 1; ++dx) {
      CellEntry from{entry.x + dx, entry.y - 1, 0};
      auto it = std::lower_bound(cells.begin(), cells.end(), from);
      for (; it != cells.end() && it->x == from.x && it->y <= entry.y + 1;
           ++it) {
        if (it->end > entry.end &&
            distance(ends[it->end], ends[entry.end]) <= join) {
          groups.unite(it->end, entry.end);
        }
      }
    }
  }

  std::vector<size_t> members(ends.size(), 0);
  std::vector<int64_t> firstMember(ends.size(), -1);
  for (size_t i = 0; i < ends.size(); ++i) {
    ++members[groups.root(i)];
  }
  std::vector<int64_t> partner(ends.size(), -1);
  for (size_t i = 0; i < ends.size(); ++i) {
    size_t root = groups.root(i);
    if (members[root] != 2) {
      continue;
    }
    if (firstMember[root] < 0) {
      firstMember[root] = static_cast<int64_t>(i);
    } else {
      partner[i] = firstMember[root];
      partner[static_cast<size_t>(firstMember[root])] = static_cast<int64_t>(i);
    }
  }
  return partner;
}

}  // namespace dxfprep
