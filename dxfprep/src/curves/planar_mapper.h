// Circles, arcs and polylines drawn in a plane, mapped into the flat world:
// exact where the map keeps circles round, approximated elsewhere.
#pragma once

#include <vector>

#include "base/geometry.h"
#include "base/shapes.h"
#include "curves/curve_approx.h"

namespace dxfprep {

// A polyline vertex before it is mapped into the flat world.
struct SourceVertex {
  Vec3 point;
  double bulge = 0;
};

enum class MapKind { exact, approximated, dropped };
struct MapResult {
  MapKind kind = MapKind::exact;
  long segments = 0;
  double raisedTolerance = 0;  // the tolerance met, where finer was asked
  long straightened = 0;       // arcs written as straight segments
};

// Whether the arc of the bulge from a to b is written as its chord: where
// its centre lies so far out (beyond farthestCentre) that a double cannot
// hold it to the DAT file's five decimals, and it departs from the chord by
// less than a thousandth of the tolerance. No other arc is touched.
inline constexpr double farthestCentre = 1e10;
bool isNearlyStraight(Vec2 a, Vec2 b, double bulge, double tolerance);

// Takes circles, arcs and polylines drawn in a plane through an affine map
// into the flat world. Where the map keeps circles circular (a rotation,
// uniform scale or mirror seen from above) they stay exact; elsewhere a
// circle shows as an ellipse, approximated within the tolerance, in at
// most `mostSegments` segments a curve.
class PlanarMapper {
 public:
  PlanarMapper(ShapeSink& sink, double tolerance, long long mostSegments)
      : sink_(sink), tolerance_(tolerance), mostSegments_(mostSegments) {}

  MapResult circle(const Affine& map, Vec3 centre, double radius);
  MapResult arc(const Affine& map, Vec3 centre, double radius,
                double startDegrees, double endDegrees);
  MapResult polyline(const Affine& map, const std::vector<SourceVertex>& path,
                     bool closed);
  void lines(const Affine& map, Vec3 start, Vec3 end);
  // The curve centre + cos(t) * axisU + sin(t) * axisV, t from t0 to t1 in
  // radians, already flat; a full turn is written as a closed polyline.
  MapResult ellipse(Vec2 centre, Vec2 axisU, Vec2 axisV, double t0, double t1);
  // Writes an approximation made elsewhere.
  MapResult approximation(CurveApproximation curve, bool closed);
  // The approximation of a curve within the tolerance and the bound.
  CurveApproximation approximate(const CurveFunction& curve,
                                 const std::vector<double>& breaks) const {
    return approximateCurve(curve, breaks, tolerance_, mostSegments_);
  }
  // The same within another tolerance: that of a curve drawn at a scale.
  CurveApproximation approximate(const CurveFunction& curve,
                                 const std::vector<double>& breaks,
                                 double tolerance) const {
    return approximateCurve(curve, breaks, tolerance, mostSegments_);
  }
  long long mostSegments() const {
    return mostSegments_;
  }

 private:
  // Returns the tolerance that was met.
  double appendArcSegment(const Affine& map, const SourceVertex& from, Vec3 to,
                          std::vector<PolyVertex>& flat);
  double raised(double met) const {
    return met > tolerance_ ? met : 0;
  }

  ShapeSink& sink_;
  double tolerance_;
  long long mostSegments_;
};

// How an affine map acts on the XY plane of its source, seen from above.
struct PlaneView {
  Vec2 unitX;     // image of (1, 0, 0)
  Vec2 unitY;     // image of (0, 1, 0)
  bool similar;   // circles stay circles
  bool mirrored;  // counter-clockwise becomes clockwise
};
PlaneView viewOf(const Affine& map);

}  // namespace dxfprep
