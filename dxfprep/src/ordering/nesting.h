// Which contours lie inside which closed ones.
#pragma once

#include <cstdint>
#include <vector>

#include "ordering/contour_chains.h"

namespace dxfprep {

// Which contours lie inside which closed ones: contour i lies inside
// contour j when a point of it lies inside j and the two have no point in
// common, so contours that cross or touch are not nested. Open contours can
// lie inside closed ones too. A contour lists the closed contours nearest
// around it: those around it that lie inside no other around it. The rest
// lie around those (what lies inside j lies inside whatever j lies inside),
// so coming before each listed one is coming before every one around it.
struct Nesting {
  std::vector<std::vector<uint32_t>> around;  // for each contour
};
// Each closed contour whose box holds a contour's box is a candidate, found
// in O(log n) and a step each; the innermost is tested first, and a
// candidate around one listed is passed over untested (found by a step
// along each contour around that one). Contours side by side cost
// O(n log n). n rings one inside another cost O(n * n) steps of a few
// comparisons each (2,000 squares 0.05 s, 16,000 2.2 s), one test along
// both paths a ring, and n entries.
Nesting findNesting(const Contours& contours);

// How many closed contours lie around each contour: one more than around
// its one nearest container, or where the nearest ones are several (they
// cross each other), all those around it counted by a walk through them.
// O(n) where the containers nest; a walk for each contour that has several.
std::vector<uint32_t> nestingDepths(const Nesting& nesting);

}  // namespace dxfprep
