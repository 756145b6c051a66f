// HATCH and MPOLYGON entities: their boundary paths, and the lines of their
// patterns clipped to them.
#pragma once

#include "curves/planar_mapper.h"
#include "dxf/entity.h"

namespace dxfprep {

struct HatchDrawing {
  MapResult result;
  long long lines = 0;  // pattern lines drawn, each dash one
  bool solid = false;   // drawn as its boundary paths
};

// Draws a HATCH or MPOLYGON (in its object coordinates, placed by
// `placement`): a solid fill as its boundary paths, a pattern as each of its
// definition lines repeated by its offset, cut into its dashes and clipped
// to the boundary paths by the odd-even rule. The hatch style says which
// paths take part: all (normal), the external and outermost ones (outer), or
// the external ones alone (ignore); text boxes never do. Arc edges are
// crossed exactly, ellipse and spline edges through their approximation
// within the mapper's tolerance. The definition lines are used as stored:
// the file holds them already scaled and turned by the pattern's scale and
// angle. A pattern that would make more than `mostLines` crossings or dashes
// is refused with a CurveError before anything is drawn.
HatchDrawing drawHatch(const Entity& entity, const Affine& placement,
                       PlanarMapper& mapper, long long mostLines);

}  // namespace dxfprep
