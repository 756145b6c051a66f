// ELLIPSE, SPLINE and HELIX entities, turned into their approximations.
#pragma once

#include <string>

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
// spline: its spline, seen from above, is approximated. A spline whose
// groups contradict each other but whose flags say what its writer meant
// is drawn so, and `mended` says how (readSpline); it is empty otherwise.
CurveOutline approximateCurveEntity(const Entity& entity,
                                    const Affine& placement,
                                    const PlanarMapper& mapper,
                                    double tolerance, std::string& mended);
// Writes the outline through the mapper: closed for a full turn of an
// ellipse and for a spline whose ends meet.
MapResult drawCurveOutline(CurveOutline outline, PlanarMapper& mapper);
// Whether the curve is left out for groups that contradict each other, for
// those that count what a block draws before it is drawn.
bool leftOutAsContradictory(const Entity& entity);

}  // namespace dxfprep
