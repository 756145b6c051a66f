// The kerf: the one home of the offset of a closed contour, the path of the
// tool's centre half a kerf away from the drawn linework on its scrap side.
#pragma once

#include <cstddef>
#include <vector>

#include "ordering/path_geometry.h"

namespace dxfprep {

// Which side of a closed contour is scrap: an outline (inside an even
// number of closed contours, none included) is cut from outside, a hole
// (inside an odd number) from inside, an island in a hole from outside
// again.
bool scrapOutside(size_t depth);

// The offset of a closed contour: the closed paths that the tool's centre
// follows, each running the same way round as the drawn contour.
struct ContourOffset {
  std::vector<Path> loops;
  // A stretch of the contour lies closer to another stretch than the kerf
  // allows: its offset was left out where it vanished.
  bool narrowed = false;
};

// The drawn closed path offset by `distance` (more than 0) to its scrap
// side. Lines stay lines, arcs concentric arcs; an arc whose radius would
// go to 0 or less vanishes. At a convex corner the offset pieces are joined
// by an arc of radius `distance` about the corner; at a concave corner they
// are cut where they meet. The raw offset, joins and all, is cut where it
// crosses itself (a box tree finds the pieces whose boxes meet) and split
// into loops; a loop is kept where it runs the drawn contour's way round
// and lies everywhere at least `distance` from the drawn contour, so no
// kept loop crosses itself. A contour whose pieces lie near each other in
// far more pairs than its size allows is refused (DxfError).
ContourOffset offsetContour(const Path& drawn, size_t depth, double distance);

}  // namespace dxfprep
