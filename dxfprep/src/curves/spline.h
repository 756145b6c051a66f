// B-spline curves: a SPLINE's control points, knots and weights, or the
// cubic through its fit points, and the basis functions.
#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "dxf/entity.h"

namespace dxfprep {

// A (rational) B-spline curve: control points, knots and weights.
struct BSpline {
  int degree = 3;
  std::vector<double> knots;
  std::vector<Vec3> controlPoints;
  std::vector<double> weights;  // empty: all 1

  double firstParameter() const {
    return knots[degree];
  }
  double lastParameter() const {
    return knots[controlPoints.size()];
  }
  // The distinct knots from the first parameter to the last, where the
  // curve may bend abruptly.
  std::vector<double> spans() const;
};

// The highest degree a SPLINE may have. Each point of a curve costs the
// square of its degree, so the degree bounds the work of every segment.
// CAD programs write cubics, and let their users choose degrees up to 5 or
// 11; the most permissive modellers stop at 24. A higher degree is a
// broken file, not a drawing.
inline constexpr long mostSplineDegree = 25;

// The curve of a SPLINE entity: by its control points, knots and weights,
// or, where only fit points are given, the cubic that passes through them
// (chord-length parameters, end tangents from the file or estimated from
// the first and last three points). A closed periodic spline whose knots
// do not fit its control points, as some writers leave them, is read as the
// closed periodic curve of its control points on uniform knots, and
// `mended` says why; it is empty where the groups are read as they stand.
// Throws ContradictoryGroups for a spline whose knots, weights, degree and
// control points do not fit otherwise, or whose counts (72, 73, 74) are not
// what it gives; DxfError for fit points that define no curve, CurveError
// for a degree above mostSplineDegree.
BSpline readSpline(const Entity& entity, std::string& mended);

// The cubic through the fit points of a SPLINE that has no control points.
BSpline interpolateFitPoints(const Entity& entity, std::vector<Vec3> fit);

// Values of the degree + 1 basis functions that are not zero at t, for the
// knot span that holds t; returns the index of the first of them.
size_t basisFunctions(const std::vector<double>& knots, int degree,
                      size_t controlPointCount, double t,
                      std::vector<double>& values);

// A point of the flat curve with control points `points` (already flat).
Vec2 evaluate(const BSpline& spline, const std::vector<Vec2>& points, double t,
              std::vector<double>& scratch);

}  // namespace dxfprep
