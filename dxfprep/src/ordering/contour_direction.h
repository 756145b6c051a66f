// Which way round each closed contour is cut: the one rule of --order's
// directions.
#pragma once

#include <cstddef>

namespace dxfprep {

// The way the outlines run; holes run the other way.
enum class OutlineDirection { counterClockwise, clockwise };

// Whether a closed contour is to be turned round. Inside an even number of
// others it is an outline of the part and runs in the outlines' direction;
// inside an odd number, a hole, it runs the other way. The signed area
// tells the way it runs now (positive counter-clockwise); a contour that
// encloses nothing has no way round and is left as it is.
bool mustTurn(size_t depth, double signedArea, OutlineDirection outlines);

// Whether the scrap side of a closed contour lies to the left of the way it
// runs: outside an outline, inside a hole.
bool scrapOnLeft(size_t depth, double signedArea);

}  // namespace dxfprep
