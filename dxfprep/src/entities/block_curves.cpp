#include "entities/block_curves.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/dxf_error.h"

namespace dxfprep {
namespace {

// How much farther than the floor of the coordinates a tolerance must lie
// for a cached curve to be used: rounding in the placement stays far below.
constexpr double floorMargin = 4;
constexpr int scaleBits = 30;

double spacingAt(double value) {
  return std::nextafter(value, std::numeric_limits<double>::infinity()) - value;
}

bool aboveFloor(double tolerance, double reach) {
  return std::isfinite(reach) &&
         floorMargin * floorSpacings * spacingAt(reach) < tolerance;
}

// The scale of a placement that keeps shapes; nothing for any other.
std::optional<double> shapeKeepingScale(const Affine& map) {
  if (map.identity) {
    return 1.0;
  }
  if (map.ez.x != 0 || map.ez.y != 0 || map.ex.z != 0 || map.ey.z != 0) {
    return std::nullopt;
  }
  PlaneView view = viewOf(map);
  double scale = length(view.unitX);
  if (!view.similar || !std::isfinite(scale) || !(scale > 0)) {
    return std::nullopt;
  }
  int exponent = 0;
  double fraction = std::frexp(scale, &exponent);
  return std::ldexp(std::round(std::ldexp(fraction, scaleBits)),
                    exponent - scaleBits);
}

// The largest coordinate a point of the curve can have: that of the
// vertices, and the arcs between them, which at the bulges the
// approximation makes stand out from their chords by less than the chord.
double reachOf(const CurveApproximation& approximation) {
  double reach = 0;
  double longest = 0;
  const std::vector<PolyVertex>& vertices = approximation.vertices;
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vec2 point = vertices[i].point;
    reach = std::fmax(reach, std::fmax(std::fabs(point.x), std::fabs(point.y)));
    if (i > 0) {
      longest = std::fmax(longest, length(point - vertices[i - 1].point));
    }
  }
  return reach + longest + approximation.tolerance;
}

}  // namespace

std::optional<CurveOutline> BlockCurves::placed(const Entity& entity,
                                                const Affine& placement,
                                                const PlanarMapper& mapper,
                                                double tolerance) {
  std::optional<double> scale = shapeKeepingScale(placement);
  if (!scale) {
    return std::nullopt;
  }
  Key key{entity.place.number, tolerance / *scale};
  if (!(key.tolerance > 0) || !std::isfinite(key.tolerance)) {
    return std::nullopt;
  }
  auto found = entries_.find(key);
  Entry made;
  if (found == entries_.end()) {
    try {
      std::string mended;
      made.outline = approximateCurveEntity(entity, Affine(), mapper,
                                            key.tolerance, mended);
      made.reach = reachOf(made.outline.approximation);
      // A mended spline warns each time it is drawn: the plain path does.
      made.usable = mended.empty() &&
                    made.outline.approximation.tolerance == key.tolerance &&
                    aboveFloor(key.tolerance, made.reach);
    } catch (const CurveError&) {
      made.usable = false;  // the plain path says why
    } catch (const DxfError&) {
      made.usable = false;
    }
    size_t count = made.outline.approximation.vertices.size();
    if (heldVertices_ + count <= mostHeldVertices) {
      heldVertices_ += count;
      found = entries_.emplace(key, std::move(made)).first;
    }
  }
  const Entry& entry = found == entries_.end() ? made : found->second;
  if (!entry.usable) {
    return std::nullopt;
  }
  Vec2 origin = flatten(placement.apply({0, 0, 0}));
  double worldReach = std::fmax(std::fabs(origin.x), std::fabs(origin.y)) +
                      std::sqrt(2.0) * *scale * entry.reach;
  if (!aboveFloor(tolerance, worldReach)) {
    return std::nullopt;
  }
  bool mirrored = viewOf(placement).mirrored;
  CurveOutline outline = entry.outline;
  for (PolyVertex& vertex : outline.approximation.vertices) {
    vertex.point =
        flatten(placement.apply({vertex.point.x, vertex.point.y, 0}));
    if (mirrored) {
      vertex.bulge = -vertex.bulge;
    }
  }
  outline.approximation.tolerance = tolerance;
  return outline;
}

}  // namespace dxfprep
