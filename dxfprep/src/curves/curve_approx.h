// The approximation of a flat curve by arcs and lines within a tolerance:
// every ellipse, spline and askew circle is drawn by it.
#pragma once

#include <functional>
#include <vector>

#include "base/geometry.h"
#include "base/shapes.h"

namespace dxfprep {

// A flat curve given by its points over a parameter.
using CurveFunction = std::function<Vec2(double)>;

// The result of an approximation: the vertices from the curve's first point
// to its last (the last with bulge 0), and the tolerance that was met.
struct CurveApproximation {
  std::vector<PolyVertex> vertices;
  double tolerance = 0;
};

// Approximates the curve between the first and the last of the breaks by a
// chain of arcs (bulges) and, where a straight segment serves, lines; the
// curve is never split across a break (spline knots, ellipse quadrants),
// where its curvature may jump.
//
// A piece is the arc through the curve's points at its two ends and its
// middle; it is kept when the curve's points at evenly spaced parameters
// within it lie no farther than half the tolerance from it, otherwise the
// piece is halved. The margin of half the tolerance covers the stretches
// between the points that were looked at.
//
// A tolerance finer than floorSpacings times the spacing of doubles at the
// curve's coordinates cannot be told from rounding; it is raised to that
// floor, and the result says so. A curve that would need more than
// mostSegments segments, or halving beyond any use, throws CurveError; the
// work is bounded by the segments made, so the bound bounds the time too.
// The default lies far above what the curves of real drawings need at the
// default tolerance (a few hundred at most), and far below what a curve
// whose tolerance is raised to the floor of its coordinates takes (some
// hundred thousand).
inline constexpr double floorSpacings = 16;
inline constexpr long long defaultMostSegments = 10'000;
CurveApproximation approximateCurve(const CurveFunction& curve,
                                    const std::vector<double>& breaks,
                                    double tolerance, long long mostSegments);

// Breaks at t0, t1 and every multiple of `step` strictly between them;
// t1 may be smaller than t0. The range is a few steps (an ellipse's turn at
// most), which bounds the work.
std::vector<double> evenBreaks(double t0, double t1, double step);

}  // namespace dxfprep
