#include "ordering/contour_direction.h"

namespace dxfprep {

bool mustTurn(size_t depth, double signedArea, OutlineDirection outlines) {
  if (signedArea == 0) {
    return false;
  }
  bool hole = depth % 2 == 1;
  bool wantCounterClockwise =
      (outlines == OutlineDirection::counterClockwise) != hole;
  return (signedArea > 0) != wantCounterClockwise;
}

// A contour that runs counter-clockwise has its inside on the left.
bool scrapOnLeft(size_t depth, double signedArea) {
  bool hole = depth % 2 == 1;
  return (signedArea > 0) == hole;
}

}  // namespace dxfprep
