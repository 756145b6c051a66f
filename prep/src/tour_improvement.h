#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace dxfprep {

// A stop of the head: where it comes in and where it goes out. Any stop may
// be worked the other way round, which swaps the two points (of a closed
// contour they are one and the same).
struct Stop {
  Vec2 in;
  Vec2 out;
  bool turned = false;
};

// Shortens the moves of a tour that starts at the origin by moving runs of
// up to three stops, the right way round or turned, to a better place next
// to one of their nearest neighbours (Or-opt). `around[s]` lists the stops
// that must stay after stop s; no move breaks that. The work is bounded by
// `steps` (a step is one place tried or one stop shifted), so the same
// drawing always gives the same tour however fast the machine is.
void improveTour(std::vector<uint32_t>& tour, std::vector<Stop>& stops,
                 const std::vector<std::vector<uint32_t>>& around,
                 long steps);

// The length of the moves from the origin through the stops in this order.
double tourLength(const std::vector<uint32_t>& tour,
                  const std::vector<Stop>& stops);

}  // namespace dxfprep
