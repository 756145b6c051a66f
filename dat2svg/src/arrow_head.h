// The mark that shows which way an arc runs: a small triangle at its start
// pointing along it, sized to the arc so that short arcs stay readable.
#pragma once

#include <optional>

#include "record.h"

enum class ArrowRule {
  none,     // no arc gets one
  fitting,  // arcs long enough to carry one visibly
  every     // every arc with a radius, at least at the smallest size
};

struct ArrowHead {
  Point tip;
  Point left;
  Point right;
};

// The sizes, in drawing units: the largest arrowhead (a small share of
// the drawing) and the smallest one worth drawing (a few pixels).
struct ArrowSizes {
  double largest;
  double smallest;
};

// The arrowhead's length is a sixth of the arc's length and at most half
// its radius, so that it neither covers the arc nor leaves its curve, and
// at most sizes.largest. Under the fitting rule an arc whose arrowhead
// would come out smaller than sizes.smallest gets none.
std::optional<ArrowHead> arrowHeadOf(const ArcShape& arc, ArrowRule rule,
                                     ArrowSizes sizes);
