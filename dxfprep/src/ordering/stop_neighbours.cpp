#include "ordering/stop_neighbours.h"

#include <algorithm>
#include <deque>

#include "ordering/box_tree.h"

namespace dxfprep {
namespace {

// Leaves of many points keep the tree small beside the points themselves.
constexpr uint32_t leafSize = 32;

}  // namespace

// A query a point, each O(log n) for points in general position.
StopNeighbours::StopNeighbours(const std::vector<Stop>& stops, size_t count) {
  auto twoPoints = [](const Stop& stop) {
    return stop.out.x != stop.in.x || stop.out.y != stop.in.y;
  };
  size_t pointCount = 0;
  for (const Stop& stop : stops) {
    pointCount += twoPoints(stop) ? 2 : 1;
  }
  std::vector<Box> points;
  std::vector<uint32_t> stopOf;
  points.reserve(pointCount);
  stopOf.reserve(pointCount);
  for (uint32_t s = 0; s < stops.size(); ++s) {
    const Stop& stop = stops[s];
    points.emplace_back().add(stop.in);
    stopOf.push_back(s);
    if (twoPoints(stop)) {
      points.emplace_back().add(stop.out);
      stopOf.push_back(s);
    }
  }
  // The points of a stop follow one another, so each stop's list is made
  // whole before the next one starts. The lists are gathered in pieces that
  // never move while the tree is there too, then laid out in one array.
  std::deque<uint32_t> gathered;
  first_.assign(stops.size() + 1, 0);
  {
    BoxTree tree(std::move(points), leafSize);
    for (size_t i = 0; i < pointCount; ++i) {
      tree.setActive(i, true);
    }
    for (size_t i = 0; i < pointCount; ++i) {
      const Box& at = tree.box(i);
      Vec2 from{at.minX, at.minY};
      auto away = [&](size_t item) {
        const Box& point = tree.box(item);
        return distance(from, {point.minX, point.minY});
      };
      uint32_t own = stopOf[i];
      for (size_t item : tree.nearest(from, count + 2, away)) {
        uint32_t other = stopOf[item];
        auto listed = gathered.begin() + static_cast<long>(first_[own]);
        if (other != own &&
            std::find(listed, gathered.end(), other) == gathered.end()) {
          gathered.push_back(other);
        }
      }
      first_[own + 1] = gathered.size();
    }
  }
  std::vector<uint32_t>().swap(stopOf);
  lists_.assign(gathered.begin(), gathered.end());
}

}  // namespace dxfprep
