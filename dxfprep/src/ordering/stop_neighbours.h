// The nearest neighbours of each stop of the head, for the tour's
// improvement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ordering/tour_improvement.h"

namespace dxfprep {

// For each stop, the other stops nearest to each of its points (one point
// for a closed contour, two for an open one): up to `count` a point, each
// stop listed once. The lists lie one after another in one array.
class StopNeighbours {
 public:
  StopNeighbours(const std::vector<Stop>& stops, size_t count);

  std::span<const uint32_t> of(uint32_t stop) const {
    return std::span(lists_).subspan(first_[stop],
                                     first_[stop + 1] - first_[stop]);
  }

 private:
  std::vector<size_t> first_;  // of each stop's list, and one past the last
  std::vector<uint32_t> lists_;
};

}  // namespace dxfprep
