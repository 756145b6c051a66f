// --widths: a wide polyline as the outline of the band it covers, and a
// donut as its two circles.
#pragma once

#include <vector>

#include "curves/planar_mapper.h"
#include "entities/polyline_reader.h"

namespace dxfprep {

// What a wide polyline covers, in its own coordinates: closed paths (a
// closed polyline's two edges; an open one's edges joined by its ends) and
// circles (a donut's).
struct WideOutline {
  struct Circle {
    Vec3 centre;
    double radius = 0;
  };
  std::vector<std::vector<SourceVertex>> loops;
  std::vector<Circle> circles;
};

// Whether a flat polyline has a segment of some width.
bool isWide(const PolylineShape& shape);

// Each edge lies half the width from the centre line: a line's edges are
// lines, an arc's concentric arcs, and a segment whose width changes has
// edges from the offset start to the offset end, straight or with the
// segment's bulge. At a corner two edges, straight or arcs, are met at the
// point where they (or the lines and circles they lie on) cross nearest
// it, unless that lies farther out than ten half-widths (a corner turned
// almost back); there a line joins the edges' ends. An inner arc edge
// that would pass the centre shrinks to the centre. A donut (a closed
// polyline of two half circles of one width) is its two circles, the inner
// one only where it has a radius.
WideOutline wideOutline(const PolylineShape& shape);

}  // namespace dxfprep
