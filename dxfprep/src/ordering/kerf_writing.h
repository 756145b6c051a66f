// --kerf: a closed contour written as the path of the tool's centre, and
// the warnings of the contours the kerf does not fit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ordering/contour_chains.h"
#include "ordering/contour_order.h"
#include "ordering/move_order.h"

namespace dxfprep {

// The closed contour of the visit offset by half the kerf to its scrap
// side, `depth` being the number of closed contours around it: the loops
// the tool's centre follows, each the drawn contour's way round, started
// nearest to an any-start entry. A circle, or an arc that turns a whole
// circle, stays round: its one loop is its two halves. Counts the contour
// in the summary, and names it in a warning where the kerf does not fit it
// everywhere.
struct KerfLoops {
  std::vector<Path> loops;
  // For a round contour: the circle it stays, as the output can hold it
  // where nothing turns it or adds leads to it.
  std::optional<DrawnShape> round;
};
KerfLoops kerfLoops(const ShapeCollector& shapes, const Contours& contours,
                    const Visit& visit, size_t depth,
                    const OrderOptions& options, OrderSummary& summary);

// The warning for the open contours, which are written as drawn.
std::string openContoursWarning(long open);

}  // namespace dxfprep
