// ELLIPSE, SPLINE and HELIX entities, turned into their approximations.
#pragma once

#include "curves/planar_mapper.h"
#include "dxf/entity.h"

namespace dxfprep {

// The approximation of a curve entity. An ellipse is written closed where
// it is a whole turn, a spline where its ends meet.
struct CurveOutline {
  CurveApproximation approximation;
  bool ellipse = false;
  bool fullTurn = false;
};

// An ELLIPSE, SPLINE or HELIX (world coordinates) placed by `placement` and
// approximated within `tolerance` and the mapper's bound. A HELIX is a
// spline with the groups of its axis, radius and turns after those of the
// spline: its spline, seen from above, is approximated.
CurveOutline approximateCurveEntity(const Entity& entity,
                                    const Affine& placement,
                                    const PlanarMapper& mapper,
                                    double tolerance);
// Writes the outline through the mapper: closed for a full turn of an
// ellipse and for a spline whose ends meet.
MapResult drawCurveOutline(CurveOutline outline, PlanarMapper& mapper);

}  // namespace dxfprep
