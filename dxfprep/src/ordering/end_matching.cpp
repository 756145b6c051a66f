#include "ordering/end_matching.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ordering/path_geometry.h"

namespace dxfprep {
namespace {

// Two ends are neighbours when distance() puts them within the join. A group
// of exactly two is a pair of ends that are each other's only neighbour, so
// each end's neighbours need counting only up to two: however many ends lie
// at one place, the work stays O(n log n).
constexpr int64_t noNeighbour = -1;
constexpr int64_t twoOrMore = -2;

// No two points further apart than this on either axis are within any join:
// the square of a larger difference overflows and distance() is infinite.
const double farthestReach = std::ldexp(1.0, 512);

struct CellEntry {
  int64_t x;
  int64_t y;
  uint32_t end;

  bool operator<(const CellEntry& other) const {
    return x != other.x ? x < other.x
                        : (y != other.y ? y < other.y : end < other.end);
  }
};

class NeighbourCount {
 public:
  // `sole` gets, for each end, its one neighbour, noNeighbour or twoOrMore.
  NeighbourCount(const std::vector<Vec2>& ends, double join,
                 std::vector<int64_t>& sole)
      : ends_(ends),
        join_(join),
        reach_(std::min(join, farthestReach)),
        sole_(sole) {}

  // The ends sorted by x are cut where two that follow each other lie more
  // than twice the reach apart, which no neighbours span; each run again by
  // y. Every group left is then at most twice the reach times its size
  // across, so cells of half the reach can be numbered within it exactly.
  // O(n log n).
  void run() {
    std::vector<uint32_t> order(ends_.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
      order[i] = i;
    }
    forEachRun(order, &Vec2::x, [&](std::span<uint32_t> run) {
      forEachRun(run, &Vec2::y,
                 [&](std::span<uint32_t> group) { countInGroup(group); });
    });
  }

 private:
  template <typename Visit>
  void forEachRun(std::span<uint32_t> items, double Vec2::*axis,
                  Visit visit) const {
    std::sort(items.begin(), items.end(), [&](uint32_t a, uint32_t b) {
      return std::pair(ends_[a].*axis, a) < std::pair(ends_[b].*axis, b);
    });
    size_t start = 0;
    for (size_t i = 1; i <= items.size(); ++i) {
      if (i == items.size() ||
          ends_[items[i]].*axis - ends_[items[i - 1]].*axis > 2 * reach_) {
        visit(items.subspan(start, i - start));
        start = i;
      }
    }
  }

  // Cells of half the reach: all ends in one cell are neighbours, so an end
  // in a cell of three or more has two neighbours at once. An end in a cell
  // of one or two looks through the cells around it, stopping at its second
  // neighbour; a cell of many is looked through by at most the 98 ends of
  // the 49 cells around it, so the whole group costs O(m log m).
  void countInGroup(std::span<uint32_t> group) {
    if (group.size() <= 2) {
      bool met = group.size() == 2 &&
                 distance(ends_[group[0]], ends_[group[1]]) <= join_;
      sole_[group.front()] = met ? group.back() : noNeighbour;
      sole_[group.back()] = met ? group.front() : noNeighbour;
      return;
    }
    double minX = ends_[group.front()].x;
    double minY = ends_[group.front()].y;
    for (uint32_t end : group) {
      minX = std::min(minX, ends_[end].x);
      minY = std::min(minY, ends_[end].y);
    }
    auto cellOf = [&](double value, double least) {
      return reach_ > 0 ? static_cast<int64_t>(
                              std::floor((value - least) / reach_ * 2))
                        : int64_t{0};  // the group is one point
    };
    std::vector<CellEntry>& cells = cells_;
    cells.clear();
    for (uint32_t end : group) {
      cells.push_back(
          {cellOf(ends_[end].x, minX), cellOf(ends_[end].y, minY), end});
    }
    std::sort(cells.begin(), cells.end());

    auto sameCell = [](const CellEntry& a, const CellEntry& b) {
      return a.x == b.x && a.y == b.y;
    };
    for (size_t first = 0; first < cells.size();) {
      size_t last = first + 1;
      while (last < cells.size() && sameCell(cells[first], cells[last])) {
        ++last;
      }
      for (size_t i = first; i < last; ++i) {
        sole_[cells[i].end] =
            last - first >= 3 ? twoOrMore : lookAround(cells, cells[i]);
      }
      first = last;
    }
  }

  // The cells three either way: within the reach of an end on either axis,
  // with room for the rounding of the cell numbers.
  int64_t lookAround(const std::vector<CellEntry>& cells,
                     const CellEntry& entry) const {
    int64_t found = noNeighbour;
    for (int64_t dx = -3; dx <= 3; ++dx) {
      CellEntry from{entry.x + dx, entry.y - 3, 0};
      auto it = std::lower_bound(cells.begin(), cells.end(), from);
      for (; it != cells.end() && it->x == from.x && it->y <= entry.y + 3;
           ++it) {
        if (it->end == entry.end ||
            !(distance(ends_[it->end], ends_[entry.end]) <= join_)) {
          continue;
        }
        if (found != noNeighbour) {
          return twoOrMore;
        }
        found = it->end;
      }
    }
    return found;
  }

  const std::vector<Vec2>& ends_;
  double join_;
  double reach_;
  std::vector<int64_t>& sole_;
  std::vector<CellEntry> cells_;  // of the group at hand
};

}  // namespace

std::vector<int64_t> pairedEnds(const std::vector<Vec2>& ends, double join) {
  std::vector<int64_t> partner(ends.size(), noNeighbour);
  NeighbourCount(ends, join, partner).run();
  // Each end's one neighbour is kept where that end is its one neighbour in
  // turn. An end is cleared only when its neighbour does not point back, so
  // every pair that does is still whole when either of its ends is reached.
  for (size_t i = 0; i < partner.size(); ++i) {
    int64_t other = partner[i];
    if (other < 0 ||
        partner[static_cast<size_t>(other)] != static_cast<int64_t>(i)) {
      partner[i] = noNeighbour;
    }
  }
  return partner;
}

}  // namespace dxfprep
