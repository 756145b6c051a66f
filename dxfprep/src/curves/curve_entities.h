// ELLIPSE, SPLINE and HELIX entities, turned into their approximations.
#pragma once

#include <string>

#include "curves/planar_mapper.h"
#include "dxf/entity.h"

namespace dxfprep {

// ELLIPSE and SPLINE entities (world coordinates), placed by `placement`
// and approximated within the mapper's tolerance and bound. A spline whose
// groups contradict each other but whose flags say what its writer meant
// is drawn so, and `mended` says how (readSpline); it is empty otherwise.
MapResult convertEllipse(const Entity& entity, const Affine& placement,
                         PlanarMapper& mapper);
MapResult convertSpline(const Entity& entity, const Affine& placement,
                        PlanarMapper& mapper, std::string& mended);
// A HELIX is a spline with the groups of its axis, radius and turns after
// those of the spline: its spline, seen from above, is approximated.
MapResult convertHelix(const Entity& entity, const Affine& placement,
                       PlanarMapper& mapper, std::string& mended);
// Whether the curve is left out for groups that contradict each other, for
// those that count what a block draws before it is drawn.
bool leftOutAsContradictory(const Entity& entity);

}  // namespace dxfprep
