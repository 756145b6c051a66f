// The neighbours of many points at once. The points are sorted into
// columns as wide as the reach, each column by y, and taken in that order:
// a point's neighbours lie in its own column and the two beside it, in a
// window of y that only moves forward as the column is swept.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace column_sweep_detail {

struct Run {
  std::size_t begin = 0;
  std::size_t end = 0;
  double column = 0;
  std::size_t cursor = 0;
};

// The run of items from start that share start's column, sorted by y.
template <class Item>
Run runFrom(std::vector<Item>& items, std::size_t start, double reach) {
  Run run{start, start, 0, start};
  if (start == items.size()) {
    return run;
  }
  run.column = std::floor(items[start].x / reach);
  while (run.end < items.size() &&
         std::floor(items[run.end].x / reach) == run.column) {
    ++run.end;
  }
  std::sort(items.begin() + static_cast<std::ptrdiff_t>(run.begin),
            items.begin() + static_cast<std::ptrdiff_t>(run.end),
            [](const Item& a, const Item& b) { return a.y < b.y; });
  return run;
}

}  // namespace column_sweep_detail

// Sorts the items (each has double x and y). For each item p that
// asks(p), calls visit(p, q) for each other item q within reach of it in y
// and in a column at most one away (so each within reach in x, and some
// beyond) until visit returns true, then finish(p, whether it did); finish
// may change p, but not where it lies.
template <class Item, class Asks, class Visit, class Finish>
void sweepNeighbours(std::vector<Item>& items, double reach, Asks asks,
                     Visit visit, Finish finish) {
  using column_sweep_detail::Run;
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.x < b.x; });
  Run before{};
  Run current = column_sweep_detail::runFrom(items, 0, reach);
  while (current.begin < items.size()) {
    Run after = column_sweep_detail::runFrom(items, current.end, reach);
    current.cursor = current.begin;
    Run* runs[3] = {&current, nullptr, nullptr};
    std::size_t runCount = 1;
    if (before.end > before.begin && before.column == current.column - 1) {
      before.cursor = before.begin;
      runs[runCount++] = &before;
    }
    if (after.end > after.begin && after.column == current.column + 1) {
      runs[runCount++] = &after;
    }
    for (std::size_t i = current.begin; i < current.end; ++i) {
      Item& p = items[i];
      if (!asks(p)) {
        continue;
      }
      bool done = false;
      for (std::size_t r = 0; r < runCount && !done; ++r) {
        Run& run = *runs[r];
        while (run.cursor < run.end && items[run.cursor].y < p.y - reach) {
          ++run.cursor;
        }
        for (std::size_t j = run.cursor;
             j < run.end && items[j].y <= p.y + reach && !done; ++j) {
          done = j != i && visit(p, items[j]);
        }
      }
      finish(p, done);
    }
    before = current;
    current = after;
  }
}
