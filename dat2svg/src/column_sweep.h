// The neighbours of many points at once. The points are sorted into
// columns as wide as the reach, each column by y, and taken in that order:
// a point's neighbours lie in its own column and the two beside it, in a
// window of y that only moves forward as the column is swept. A point
// with a crowd in its window is handed back instead of compared with each
// of the crowd, so that the sweep costs n log n and a bounded number of
// comparisons a point, however close the points lie.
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
  run.column = std::floor(items[start].c[0] / reach);
  while (run.end < items.size() &&
         std::floor(items[run.end].c[0] / reach) == run.column) {
    ++run.end;
  }
  std::sort(items.begin() + static_cast<std::ptrdiff_t>(run.begin),
            items.begin() + static_cast<std::ptrdiff_t>(run.end),
            [](const Item& a, const Item& b) { return a.c[1] < b.c[1]; });
  return run;
}

}  // namespace column_sweep_detail

// Sorts the items (each has double c[2], its x and y). For each item p
// that asks(p), calls visit(p, q) for each other item q within reach of
// it in y and in a column at most one away (so each within reach in x,
// and some beyond) until visit returns true, then finish(p, whether it
// did); finish may change p, but not where it lies. When more than most
// items lie there, crowded(p) is called instead.
template <class Item, class Asks, class Visit, class Finish, class Crowded>
void sweepNeighbours(std::vector<Item>& items, double reach, std::size_t most,
                     Asks asks, Visit visit, Finish finish, Crowded crowded) {
  using column_sweep_detail::Run;
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.c[0] < b.c[0]; });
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
      const double y = p.c[1];
      std::size_t window = 0;
      for (std::size_t r = 0; r < runCount; ++r) {
        Run& run = *runs[r];
        while (run.cursor < run.end && items[run.cursor].c[1] < y - reach) {
          ++run.cursor;
        }
        for (std::size_t j = run.cursor;
             j < run.end && items[j].c[1] <= y + reach && window <= most; ++j) {
          ++window;
        }
      }
      if (window > most) {
        crowded(p);
        continue;
      }
      bool done = false;
      for (std::size_t r = 0; r < runCount && !done; ++r) {
        const Run& run = *runs[r];
        for (std::size_t j = run.cursor;
             j < run.end && items[j].c[1] <= y + reach && !done; ++j) {
          done = j != i && visit(p, items[j]);
        }
      }
      finish(p, done);
    }
    before = current;
    current = after;
  }
}
