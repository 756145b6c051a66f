// Which contours lie inside which closed ones.
#pragma once

#include <cstdint>
#include <vector>

#include "ordering/contour_chains.h"

namespace dxfprep {

// Which contours lie inside which closed ones: contour i lies inside
// contour j when a point of it lies inside j and the two have no point in
// common, so contours that cross or touch are not nested. Open contours can
// lie inside closed ones too. Nesting of any depth: a contour lists every
// closed contour around it.
struct Nesting {
  std::vector<std::vector<uint32_t>> around;  // for each contour
};
// The candidates are found in O(n log n); each pair of a contour and a
// closed contour whose box holds its box is then tested along both paths:
// n rings one inside another make n * n / 2 such pairs, and as many
// entries.
Nesting findNesting(const Contours& contours);

}  // namespace dxfprep
