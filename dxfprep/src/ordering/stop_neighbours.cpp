#include "ordering/stop_neighbours.h"

#include <algorithm>

#include "ordering/box_tree.h"

namespace dxfprep {

std::vector<std::vector<uint32_t>> nearestStops(const std::vector<Stop>& stops,
                                                size_t count) {
  std::vector<Box> points;
  std::vector<uint32_t> stopOf;
  points.reserve(2 * stops.size());
  for (uint32_t s = 0; s < stops.size(); ++s) {
    const Stop& stop = stops[s];
    points.emplace_back().add(stop.in);
    stopOf.push_back(s);
    if (stop.out.x != stop.in.x || stop.out.y != stop.in.y) {
      points.emplace_back().add(stop.out);
      stopOf.push_back(s);
    }
  }
  BoxTree tree(points);
  for (size_t i = 0; i < points.size(); ++i) {
    tree.setActive(i, true);
  }
  std::vector<std::vector<uint32_t>> neighbours(stops.size());
  for (size_t i = 0; i < points.size(); ++i) {
    Vec2 from{points[i].minX, points[i].minY};
    auto away = [&](size_t item) {
      return distance(from, {points[item].minX, points[item].minY});
    };
    std::vector<uint32_t>& list = neighbours[stopOf[i]];
    for (size_t item : tree.nearest(from, count + 2, away)) {
      uint32_t other = stopOf[item];
      if (other != stopOf[i] &&
          std::find(list.begin(), list.end(), other) == list.end()) {
        list.push_back(other);
      }
    }
  }
  return neighbours;
}

}  // namespace dxfprep
