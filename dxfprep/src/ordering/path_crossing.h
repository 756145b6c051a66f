// Whether two paths have a point in common.
#pragma once

#include "ordering/path_geometry.h"

namespace dxfprep {

// Whether the linework of two paths has a point in common: they cross,
// touch or overlap somewhere.
bool pathsMeet(const Path& a, const Path& b);

// Whether two segments, lines or arcs, have a point in common.
bool segmentsMeet(const Segment& s, const Segment& t);

}  // namespace dxfprep
