// --kerf: a closed contour written as the path of the tool's centre, and
// the warnings of the contours the kerf does not fit.
#pragma once

#include <cstddef>

#include "ordering/contour_chains.h"
#include "ordering/contour_order.h"
#include "ordering/move_order.h"

namespace dxfprep {

// Writes the closed contour of the visit offset by half the kerf to its
// scrap side, `depth` being the number of closed contours around it; a
// contour with an any-start entry starts each of its loops nearest to it.
// Counts it in the summary, and names it in a warning where the kerf does
// not fit it everywhere.
void writeKerfPath(const ShapeCollector& shapes, const Contours& contours,
                   const Visit& visit, size_t depth,
                   const OrderOptions& options, ShapeSink& sink,
                   OrderSummary& summary);

// The warning for the open contours, which are written as drawn.
std::string openContoursWarning(long open);

}  // namespace dxfprep
