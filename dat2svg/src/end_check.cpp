#include "end_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arc_end_slack.h"
#include "column_sweep.h"
#include "geometry.h"
#include "kd_tree.h"
#include "same_cells.h"

namespace {

// Stands for a record's end and the next record's start where the two
// meet: both are met, and one point is enough to meet any other end.
constexpr EndCode joinedEnds = 0;

// A hair more than a distance, so that the rounding of the box around an
// end loses no end at that distance.
constexpr double widened = 1 + 0x1p-40;

// The slack of an arc's end as a float no smaller than it.
float slackOf(double slack) {
  if (!(slack < static_cast<double>(std::numeric_limits<float>::max()))) {
    return HUGE_VALF;
  }
  auto rounded = static_cast<float>(slack);
  return static_cast<double>(rounded) < slack
             ? std::nextafter(rounded, HUGE_VALF)
             : rounded;
}

struct EndSlacks {
  float start = 0;
  float end = 0;
};

EndSlacks slacksOf(const Shape& shape) {
  const auto* arc = std::get_if<ArcShape>(&shape);
  if (!arc) {
    return {};
  }
  double radius = arcRadius(*arc);
  return {slackOf(arcEndSlack(arc->centre, arc->start, radius)),
          slackOf(arcEndSlack(arc->centre, arc->end, radius))};
}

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
  EndSlacks slacks = slacksOf(shape);
  if (lastEnd_ && meetsWithin(*lastEnd_, start,
                              static_cast<double>(lastSlack_) +
                                  static_cast<double>(slacks.start))) {
    ends_.back().code = joinedEnds;
    ends_.back().slack = std::max(lastSlack_, slacks.start);
  } else {
    ends_.push_back(
        {{start.x, start.y}, endCodeOf(lineNumber, false), slacks.start});
  }
  Point end = endOf(shape);
  ends_.push_back({{end.x, end.y}, endCodeOf(lineNumber, true), slacks.end});
  lastEnd_ = end;
  lastSlack_ = slacks.end;
}

OpenEnds EndCheck::finish(double gap, const std::vector<EndCode>& leadEnds) {
  // Two ends in one cell meet. An end alone in its cell is looked for in
  // the cells around it, and a cell is read only by the ends alone in the
  // few cells around it: n log n in all, however many ends coincide. A
  // met end is marked as joined (it still meets others), and the open
  // ends then gather at the front in place: no second copy of them.
  sortIntoCells(ends_);
  for (auto cell = ends_.begin(); cell != ends_.end();) {
    auto cellEnd = std::find_if(cell + 1, ends_.end(), [&](const End& e) {
      return !sameCells(e, *cell);
    });
    if (cellEnd - cell > 1) {
      std::for_each(cell, cellEnd, [](End& e) { e.code = joinedEnds; });
    } else if (cell->code != joinedEnds) {
      const End* alone = &*cell;
      double c[End::dims] = {alone->c[0], alone->c[1]};
      bool met = searchCellsAround(
          ends_, *alone, c, [&](const End* q, const End* qEnd) {
            for (; q != qEnd; ++q) {
              if (q != alone && meets({c[0], c[1]}, {q->c[0], q->c[1]})) {
                return true;
              }
            }
            return false;
          });
      if (met) {
        cell->code = joinedEnds;
      }
    }
    cell = cellEnd;
  }
  meetWithSlack();
  ends_.erase(std::remove_if(ends_.begin(), ends_.end(),
                             [](const End& e) { return e.code == joinedEnds; }),
              ends_.end());
  OpenEnds found;
  if (!leadEnds.empty()) {
    auto isLead = [&](const End& e) {
      return std::binary_search(leadEnds.begin(), leadEnds.end(), e.code);
    };
    auto kept = std::remove_if(ends_.begin(), ends_.end(), isLead);
    found.leadEnds = static_cast<std::uint64_t>(ends_.end() - kept);
    ends_.erase(kept, ends_.end());
  }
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

namespace {

// The slack of the ends of one class lies in (classTop / 2, classTop]; an
// end without slack is in class 0.
int slackClassOf(float slack) {
  if (!(slack > 0)) {
    return 0;
  }
  int exponent = 0;
  std::frexp(slack, &exponent);
  return exponent;
}

}  // namespace

// The ends the resolution left open, met again with the converter's slack
// on arc ends. Two ends meet when each coordinate is within the resolution
// and both slacks; an open end is looked for among all ends (met ones too)
// class by class of their slack, within the box of its own slack, the
// class's largest and the resolution: the first end that meets it is
// enough. A class is held in the order of x, and of y by index; of the
// two bands through the box, across x and across y, the one with fewer
// ends is read, so that a row or a column of ends costs no more than the
// ends near the one looked for. The boxes are at most twice as wide as
// the ends that meet, so few ends are read that do not. Ends without
// slack met each other in the cells already.
void EndCheck::meetWithSlack() {
  bool anySlack = std::any_of(ends_.begin(), ends_.end(),
                              [](const End& e) { return e.slack > 0; });
  if (!anySlack) {
    return;
  }
  std::vector<End> open;
  for (const End& e : ends_) {
    if (e.code != joinedEnds) {
      open.push_back(e);
    }
  }
  if (open.empty()) {
    return;
  }
  std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) {
    int classA = slackClassOf(a.slack);
    int classB = slackClassOf(b.slack);
    return classA != classB ? classA < classB : a.c[0] < b.c[0];
  });
  struct SlackClass {
    std::uint32_t first;
    std::uint32_t last;
    double top;
  };
  std::vector<SlackClass> classes;
  // Indices of 32 bits: two ends a record, and a drawing's records are
  // numbered by lines of 31.
  std::vector<std::uint32_t> byY(ends_.size());
  for (std::size_t first = 0; first != ends_.size();) {
    int slackClass = slackClassOf(ends_[first].slack);
    std::size_t last = first;
    double top = 0;
    while (last != ends_.size() &&
           slackClassOf(ends_[last].slack) == slackClass) {
      top = std::max(top, static_cast<double>(ends_[last].slack));
      byY[last] = static_cast<std::uint32_t>(last);
      ++last;
    }
    std::sort(byY.begin() + static_cast<std::ptrdiff_t>(first),
              byY.begin() + static_cast<std::ptrdiff_t>(last),
              [&](std::uint32_t a, std::uint32_t b) {
                return ends_[a].c[1] < ends_[b].c[1];
              });
    classes.push_back({static_cast<std::uint32_t>(first),
                       static_cast<std::uint32_t>(last), top});
    first = last;
  }
  auto xOf = [&](std::uint32_t i) { return ends_[i].c[0]; };
  auto yOf = [&](std::uint32_t i) { return ends_[i].c[1]; };
  std::vector<EndCode> met;
  for (const End& p : open) {
    Point at{p.c[0], p.c[1]};
    auto meetsP = [&](const End& q) {
      return q.code != p.code && meetsWithin(at, {q.c[0], q.c[1]},
                                             static_cast<double>(p.slack) +
                                                 static_cast<double>(q.slack));
    };
    bool found = false;
    for (const SlackClass& k : classes) {
      if (p.slack == 0 && k.top == 0) {
        continue;
      }
      double reach =
          (sameReach + static_cast<double>(p.slack) + k.top) * widened;
      // The band across x, in the class's own order.
      auto xFirst = std::partition_point(
          ends_.begin() + k.first, ends_.begin() + k.last,
          [&](const End& e) { return e.c[0] < at.x - reach; });
      auto xLast = std::partition_point(
          xFirst, ends_.begin() + k.last,
          [&](const End& e) { return e.c[0] <= at.x + reach; });
      // The band across y, by index.
      auto yFirst = std::partition_point(
          byY.begin() + k.first, byY.begin() + k.last,
          [&](std::uint32_t i) { return yOf(i) < at.y - reach; });
      auto yLast = std::partition_point(
          yFirst, byY.begin() + k.last,
          [&](std::uint32_t i) { return yOf(i) <= at.y + reach; });
      if (xLast - xFirst <= yLast - yFirst) {
        found = std::any_of(xFirst, xLast, meetsP);
      } else {
        found = std::any_of(yFirst, yLast, [&](std::uint32_t i) {
          return std::fabs(xOf(i) - at.x) <= reach && meetsP(ends_[i]);
        });
      }
      if (found) {
        break;
      }
    }
    if (found) {
      met.push_back(p.code);
    }
  }
  std::sort(met.begin(), met.end());
  for (End& e : ends_) {
    if (e.code != joinedEnds &&
        std::binary_search(met.begin(), met.end(), e.code)) {
      e.code = joinedEnds;
    }
  }
}

namespace {

// An end with more open ends than this in the sweep's window around it is
// looked up in the k-d tree instead.
constexpr std::size_t crowdedEnds = 64;

// A record's own ends are joined by the record itself; of two ends as
// near, the earlier in the file is named.
bool isNearer(const Gap& nearest, EndCode code, double distance) {
  return lineOf(code) != lineOf(nearest.code) &&
         (distance < nearest.distance ||
          (distance == nearest.distance && nearest.nearest != 0 &&
           code < nearest.nearest));
}

}  // namespace

// Among the open ends left in ends_. Most of them have few others within
// the gap, and the sweep compares them with each. No two open ends meet,
// yet many may lie within a gap of one another (or the gap asked for may
// be large): an end with a crowd around it is looked for in a k-d tree of
// all of them, whose box around the end shrinks to each nearer end found,
// about log n steps a search.
void EndCheck::findGaps(double gap, OpenEnds& found) {
  Gap nearest{};
  std::vector<End> crowded;
  sweepNeighbours(
      ends_, gap, crowdedEnds,
      [&](const End& p) {
        nearest = {p.code, 0, gap};
        return true;
      },
      [&](const End& p, const End& q) {
        double distance = std::hypot(q.c[0] - p.c[0], q.c[1] - p.c[1]);
        if (isNearer(nearest, q.code, distance)) {
          nearest.nearest = q.code;
          nearest.distance = distance;
        }
        return false;
      },
      [&](const End&, bool) {
        if (nearest.nearest != 0) {
          found.gaps.push_back(nearest);
        }
      },
      [&](const End& p) { crowded.push_back(p); });
  if (!crowded.empty()) {
    arrangeKdTree(ends_);
  }
  for (const End& p : crowded) {
    const double x = p.c[0];
    const double y = p.c[1];
    nearest = {p.code, 0, gap};
    double reach = gap * widened;
    double low[End::dims] = {x - reach, y - reach};
    double high[End::dims] = {x + reach, y + reach};
    searchKdTree(ends_, low, high, [&](const End& q) {
      double distance = std::hypot(q.c[0] - x, q.c[1] - y);
      if (isNearer(nearest, q.code, distance)) {
        nearest.nearest = q.code;
        nearest.distance = distance;
        reach = distance * widened;
        low[0] = x - reach;
        low[1] = y - reach;
        high[0] = x + reach;
        high[1] = y + reach;
      }
      return false;
    });
    if (nearest.nearest != 0) {
      found.gaps.push_back(nearest);
    }
  }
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
