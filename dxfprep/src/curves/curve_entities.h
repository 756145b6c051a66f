// ELLIPSE, SPLINE and HELIX entities, turned into their approximations.
#pragma once

#include "curves/planar_mapper.h"
#include "dxf/entity.h"

namespace dxfprep {

// ELLIPSE and SPLINE entities (world coordinates), placed by `placement`
// and approximated within the mapper's tolerance and bound.
MapResult convertEllipse(const Entity& entity, const Affine& placement,
                         PlanarMapper& mapper);
MapResult convertSpline(const Entity& entity, const Affine& placement,
                        PlanarMapper& mapper);
// A HELIX is a spline with the groups of its axis, radius and turns after
// those of the spline: its spline, seen from above, is approximated.
MapResult convertHelix(const Entity& entity, const Affine& placement,
                       PlanarMapper& mapper);

}  // namespace dxfprep
