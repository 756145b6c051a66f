// The nearest neighbours of each stop of the head, for the tour's
// improvement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ordering/tour_improvement.h"

namespace dxfprep {

// For each stop, the other stops nearest to each of its points (one point
// for a closed contour, two for an open one): up to `count` a point, each
// stop listed once.
std::vector<std::vector<uint32_t>> nearestStops(const std::vector<Stop>& stops,
                                                size_t count);

}  // namespace dxfprep
