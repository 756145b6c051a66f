#include "end_check.h"

#include <algorithm>
#include <cmath>

#include "column_sweep.h"
#include "geometry.h"

namespace {

// Stands for a record's end and the next record's start where the two
// meet: both are met, and one point is enough to meet any other end.
constexpr EndCode joinedEnds = 0;

}  // namespace

void EndCheck::reserve(std::uint64_t records) {
  ends_.reserve(2 * records);
}

void EndCheck::add(std::uint32_t lineNumber, const Shape& shape) {
  if (std::holds_alternative<CircleShape>(shape)) {
    lastEnd_.reset();
    return;
  }
  Point start = startOf(shape);
  if (lastEnd_ && meets(*lastEnd_, start)) {
    ends_.back().code = joinedEnds;
  } else {
    ends_.push_back({start.x, start.y, endCodeOf(lineNumber, false)});
  }
  Point end = endOf(shape);
  ends_.push_back({end.x, end.y, endCodeOf(lineNumber, true)});
  lastEnd_ = end;
}

OpenEnds EndCheck::finish(double gap) {
  // A met end is marked as joined when the sweep has passed it, and the
  // open ends then gather at the front in place: no second copy of them.
  sweepNeighbours(
      ends_, sameReach, [](const End& p) { return p.code != joinedEnds; },
      [](const End& p, const End& q) {
        return meets({p.x, p.y}, {q.x, q.y});
      },
      [](End& p, bool met) {
        if (met) {
          p.code = joinedEnds;
        }
      });
  ends_.erase(std::remove_if(ends_.begin(), ends_.end(),
                             [](const End& e) { return e.code == joinedEnds; }),
              ends_.end());
  OpenEnds found;
  found.ends.reserve(ends_.size());
  for (const End& end : ends_) {
    found.ends.push_back(end.code);
  }
  std::sort(found.ends.begin(), found.ends.end());
  if (gap > 0) {
    findGaps(gap, found);
  }
  std::vector<End>().swap(ends_);
  return found;
}

// Among the open ends left in ends_.
void EndCheck::findGaps(double gap, OpenEnds& found) {
  Gap nearest{};
  sweepNeighbours(
      ends_, gap,
      [&](const End& p) {
        nearest = {p.code, 0, gap};
        return true;
      },
      [&](const End& p, const End& q) {
        double distance = std::hypot(q.x - p.x, q.y - p.y);
        // A record's own ends are joined by the record itself; of two ends
        // as near, the earlier in the file is named.
        if (lineOf(q.code) != lineOf(p.code) &&
            (distance < nearest.distance ||
             (distance == nearest.distance && nearest.nearest != 0 &&
              q.code < nearest.nearest))) {
          nearest.nearest = q.code;
          nearest.distance = distance;
        }
        return false;
      },
      [&](const End&, bool) {
        if (nearest.nearest != 0) {
          found.gaps.push_back(nearest);
        }
      });
  auto byCode = [](const Gap& a, const Gap& b) { return a.code < b.code; };
  std::sort(found.gaps.begin(), found.gaps.end(), byCode);
  // Two ends that are each other's nearest make one gap, counted at the
  // first of them.
  for (const Gap& g : found.gaps) {
    auto other = std::lower_bound(found.gaps.begin(), found.gaps.end(),
                                  Gap{g.nearest, 0, 0}, byCode);
    bool counted = other != found.gaps.end() && other->code == g.nearest &&
                   other->nearest == g.code && other->code < g.code;
    found.gapCount += counted ? 0 : 1;
  }
}
