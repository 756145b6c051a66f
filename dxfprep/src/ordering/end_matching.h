// Which ends of the shapes meet, within the join distance.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"

namespace dxfprep {

// Groups the ends that lie within `join` of each other, and of each other's
// neighbours in turn. An end in a group of exactly two gets the number of
// the other end of its group; an end alone, or one of three or more that
// meet, gets -1. O(n log n), however many ends lie at one place.
std::vector<int64_t> pairedEnds(const std::vector<Vec2>& ends, double join);

}  // namespace dxfprep
