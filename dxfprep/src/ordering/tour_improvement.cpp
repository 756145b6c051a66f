#include "ordering/tour_improvement.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "ordering/path_geometry.h"
#include "ordering/stop_neighbours.h"

namespace dxfprep {
namespace {

constexpr size_t neighbours = 8;  // per point of a stop
constexpr size_t longestRun = 3;
constexpr long longestReversal = 1000;

struct Move {
  long after = 0;  // the run goes after this place; -1: first
  bool turned = false;
  double gain = 0;
};

class Improver {
 public:
  Improver(std::vector<uint32_t>& tour, std::vector<Stop>& stops,
           const std::vector<std::vector<uint32_t>>& around, long steps)
      : tour_(tour),
        stops_(stops),
        around_(around),
        neighbours_(stops, neighbours),
        firstWithin_(stops.size() + 1, 0),
        place_(stops.size()),
        queued_(stops.size(), false),
        steps_(steps) {
    // The lists of the stops that must come before each stop, one after
    // another, in the order of those stops.
    for (const std::vector<uint32_t>& outers : around) {
      for (uint32_t outer : outers) {
        ++firstWithin_[outer + 1];
      }
    }
    for (size_t s = 0; s < stops.size(); ++s) {
      firstWithin_[s + 1] += firstWithin_[s];
    }
    within_.resize(firstWithin_.back());
    std::vector<size_t> filled(firstWithin_.begin(), firstWithin_.end() - 1);
    for (uint32_t s = 0; s < around.size(); ++s) {
      for (uint32_t outer : around[s]) {
        within_[filled[outer]++] = s;
      }
    }
    for (size_t k = 0; k < tour.size(); ++k) {
      place_[tour[k]] = static_cast<long>(k);
    }
    double reach = 1;
    for (const Stop& stop : stops) {
      reach = std::max({reach, std::fabs(stop.in.x), std::fabs(stop.in.y),
                        std::fabs(stop.out.x), std::fabs(stop.out.y)});
    }
    // Gains below this are rounding, not shorter moves.
    smallest_ = reach * 1e-10;
  }

  // Tries every stop, and again every stop next to where the tour changed,
  // until no move gains or the steps run out.
  void run() {
    for (uint32_t stop : tour_) {
      queue(stop);
    }
    while (!waiting_.empty() && steps_ > 0) {
      uint32_t stop = waiting_.front();
      waiting_.pop_front();
      queued_[stop] = false;
      long first = place_[stop];
      if (tryReversal(first)) {
        continue;
      }
      for (long run = 1; run <= static_cast<long>(longestRun); ++run) {
        if (first + run <= size() && tryRun(first, run)) {
          break;
        }
      }
    }
  }

 private:
  long size() const {
    return static_cast<long>(tour_.size());
  }
  Vec2 outAt(long k) const {
    return k < 0 ? Vec2{} : stops_[tour_[static_cast<size_t>(k)]].out;
  }
  std::optional<Vec2> inAt(long k) const {
    if (k >= size()) {
      return std::nullopt;
    }
    return stops_[tour_[static_cast<size_t>(k)]].in;
  }
  uint32_t at(long k) const {
    return tour_[static_cast<size_t>(k)];
  }

  bool tryRun(long first, long run);
  bool tryReversal(long before);
  double insertionCost(Vec2 before, std::optional<Vec2> after, Vec2 in,
                       Vec2 out) const;
  bool allowed(long first, long run, const Move& move);
  bool related(uint32_t a, uint32_t b) const;
  void apply(long first, long run, const Move& move);
  void queue(uint32_t stop) {
    if (!queued_[stop]) {
      queued_[stop] = true;
      waiting_.push_back(stop);
    }
  }
  void queueAround(long place) {
    for (long k = place - 1; k <= place + 1; ++k) {
      if (k >= 0 && k < size()) {
        queue(at(k));
      }
    }
  }

  std::vector<uint32_t>& tour_;
  std::vector<Stop>& stops_;
  const std::vector<std::vector<uint32_t>>& around_;
  StopNeighbours neighbours_;
  std::vector<uint32_t> within_;     // the stops that come before each
  std::vector<size_t> firstWithin_;  // of each stop, and one past the last
  std::vector<long> place_;
  std::vector<long> places_;  // reused by every try
  std::deque<uint32_t> waiting_;
  std::vector<bool> queued_;
  long steps_;
  double smallest_ = 0;
};

double Improver::insertionCost(Vec2 before, std::optional<Vec2> after, Vec2 in,
                               Vec2 out) const {
  double cost = distance(before, in);
  if (after) {
    cost += distance(out, *after) - distance(before, *after);
  }
  return cost;
}

bool Improver::tryRun(long first, long run) {
  long last = first + run - 1;
  const Stop& head = stops_[at(first)];
  const Stop& tail = stops_[at(last)];
  Vec2 before = outAt(first - 1);
  std::optional<Vec2> after = inAt(last + 1);
  double removal = insertionCost(before, after, head.in, tail.out);
  if (removal + distance(head.in, tail.out) <= smallest_) {
    return false;  // no place can take the run for less
  }

  std::vector<long>& places = places_;
  places.assign(1, first - 1);
  for (uint32_t end : {at(first), at(last)}) {
    for (uint32_t neighbour : neighbours_.of(end)) {
      places.push_back(place_[neighbour] - 1);
      places.push_back(place_[neighbour]);
    }
  }
  bool turnable = true;
  for (long k = first; k <= last; ++k) {
    for (long m = k + 1; m <= last; ++m) {
      turnable = turnable && !related(at(k), at(m));
    }
  }

  std::optional<Move> best;
  for (long place : places) {
    if (place >= first && place <= last) {
      continue;  // within the run, or where it stands now
    }
    for (bool turned : {false, true}) {
      if ((turned && !turnable) || (place == first - 1 && !turned)) {
        continue;
      }
      --steps_;
      Vec2 in = turned ? tail.out : head.in;
      Vec2 out = turned ? head.in : tail.out;
      double cost = place == first - 1
                        ? insertionCost(before, after, in, out)
                        : insertionCost(outAt(place), inAt(place + 1), in, out);
      double gain = removal - cost;
      if (gain > smallest_ && (!best || gain > best->gain)) {
        best = Move{place, turned, gain};
      }
    }
  }
  if (!best || !allowed(first, run, *best)) {
    return false;
  }
  apply(first, run, *best);
  return true;
}

// Works a stretch of the tour backwards (2-opt): the head goes from the
// stop at `before` to the last stop of the stretch, and from the first stop
// of the stretch on to the stop after it.
bool Improver::tryReversal(long before) {
  long first = before + 1;
  if (first >= size()) {
    return false;
  }
  Vec2 from = outAt(before);
  Vec2 firstIn = stops_[at(first)].in;
  double kept = distance(from, firstIn);
  long best = -1;
  double bestGain = smallest_;
  for (uint32_t neighbour : neighbours_.of(at(before))) {
    long last = place_[neighbour];
    if (last <= first || last - first >= longestReversal) {
      continue;
    }
    --steps_;
    Vec2 lastOut = stops_[at(last)].out;
    double gain = kept - distance(from, lastOut);
    if (std::optional<Vec2> next = inAt(last + 1)) {
      gain += distance(lastOut, *next) - distance(firstIn, *next);
    }
    if (gain > bestGain) {
      best = last;
      bestGain = gain;
    }
  }
  if (best < 0) {
    return false;
  }
  for (long k = first; k <= best; ++k) {
    for (uint32_t outer : around_[at(k)]) {
      --steps_;
      if (place_[outer] <= best) {
        return false;  // it lies inside a contour of the stretch
      }
    }
  }
  std::reverse(tour_.begin() + first, tour_.begin() + best + 1);
  for (long k = first; k <= best; ++k) {
    Stop& stop = stops_[at(k)];
    std::swap(stop.in, stop.out);
    stop.turned = !stop.turned;
    place_[at(k)] = k;
  }
  steps_ -= best - first + 1;
  queueAround(before);
  queueAround(first);
  queueAround(best);
  queueAround(best + 1);
  return true;
}

bool Improver::related(uint32_t a, uint32_t b) const {
  auto lists = [](const std::vector<uint32_t>& list, uint32_t s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  return lists(around_[a], b) || lists(around_[b], a);
}

// The run may pass over no stop that must stay after it (moving later) or
// before it (moving earlier).
bool Improver::allowed(long first, long run, const Move& move) {
  long last = first + run - 1;
  for (long k = first; k <= last; ++k) {
    uint32_t stop = at(k);
    if (move.after > last) {
      for (uint32_t outer : around_[stop]) {
        --steps_;
        if (place_[outer] > last && place_[outer] <= move.after) {
          return false;
        }
      }
    } else if (move.after < first - 1) {
      for (size_t w = firstWithin_[stop]; w < firstWithin_[stop + 1]; ++w) {
        uint32_t inner = within_[w];
        --steps_;
        if (place_[inner] > move.after && place_[inner] < first) {
          return false;
        }
      }
    }
  }
  return true;
}

void Improver::apply(long first, long run, const Move& move) {
  std::vector<uint32_t> moved(tour_.begin() + first,
                              tour_.begin() + first + run);
  if (move.turned) {
    std::reverse(moved.begin(), moved.end());
    for (uint32_t stop : moved) {
      Stop& s = stops_[stop];
      std::swap(s.in, s.out);
      s.turned = !s.turned;
    }
  }
  long from = first;
  long to = first + run - 1;
  if (move.after > first + run - 1) {
    std::copy(tour_.begin() + first + run, tour_.begin() + move.after + 1,
              tour_.begin() + first);
    std::copy(moved.begin(), moved.end(), tour_.begin() + move.after - run + 1);
    to = move.after;
  } else if (move.after < first - 1) {
    std::copy_backward(tour_.begin() + move.after + 1, tour_.begin() + first,
                       tour_.begin() + first + run);
    std::copy(moved.begin(), moved.end(), tour_.begin() + move.after + 1);
    from = move.after + 1;
  } else {
    std::copy(moved.begin(), moved.end(), tour_.begin() + first);
  }
  for (long k = from; k <= to; ++k) {
    place_[at(k)] = k;
  }
  steps_ -= to - from + 1;
  // The stops whose moves changed: around the gap the run left and around
  // the run in its new place.
  long gap = move.after > first ? first : first + run;
  queueAround(gap - 1);
  queueAround(gap);
  for (uint32_t stop : moved) {
    queueAround(place_[stop]);
  }
}

}  // namespace

void improveTour(std::vector<uint32_t>& tour, std::vector<Stop>& stops,
                 const std::vector<std::vector<uint32_t>>& around, long steps) {
  if (tour.size() < 2 || steps <= 0) {
    return;
  }
  Improver(tour, stops, around, steps).run();
}

}  // namespace dxfprep
