// The order in which the head works the contours, inner ones first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ordering/contour_chains.h"
#include "ordering/nesting.h"

namespace dxfprep {

// One contour in the order worked.
struct Visit {
  uint32_t contour = 0;
  bool reversed = false;  // an open contour, worked from its last point
  // Where a closed path is entered when any start will do; otherwise at its
  // first vertex.
  std::optional<PathPoint> start;
};

struct MoveOptions {
  // Enter a closed path at the point nearest to the head, not at its start.
  bool anyStart = false;
  // How much the nearest-neighbour order may be worked on afterwards, in
  // steps of the tour improvement, per contour; 0 keeps it as it is.
  long improvementPerContour = 2000;
};

// Orders the contours so that the head moves little between them, starting
// at the origin: each contour comes after every contour that lies inside
// it; among those free to come next, the nearest one (an open contour by
// the nearer of its ends), improved afterwards by moving runs of contours.
// O(n log n) for the nearest order, a query a contour, and the bounded
// work of the improvement.
std::vector<Visit> orderMoves(const Contours& contours, const Nesting& nesting,
                              const MoveOptions& options);

// Whether the contour can start anywhere along it with --order=any-start.
bool canStartAnywhere(const Contour& contour);

Vec2 entryOf(const Contours& contours, const Visit& visit);
Vec2 exitOf(const Contours& contours, const Visit& visit);

}  // namespace dxfprep
