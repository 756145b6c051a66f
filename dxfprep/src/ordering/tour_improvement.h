// Shortening the moves of the head's tour, by moving runs of stops and
// working stretches backwards, within a bounded number of steps.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"

namespace dxfprep {

// A stop of the head: where it comes in and where it goes out. Any stop may
// be worked the other way round, which swaps the two points (of a closed
// contour they are one and the same).
struct Stop {
  Vec2 in;
  Vec2 out;
  bool turned = false;
};

// Shortens the moves of a tour that starts at the origin: runs of up to
// three stops move, the right way round or turned, to a better place next
// to one of their nearest neighbours (Or-opt), and stretches of the tour
// are worked backwards where that takes out a detour (2-opt). `around[s]`
// lists the stops that must stay after stop s; no move breaks that. The work is
// bounded by `steps` (a step is one place tried or one stop shifted), so the
// same drawing always gives the same tour however fast the machine is.
void improveTour(std::vector<uint32_t>& tour, std::vector<Stop>& stops,
                 const std::vector<std::vector<uint32_t>>& around, long steps);

}  // namespace dxfprep
