#include "curves/curve_entities.h"

#include <algorithm>
#include <cmath>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "curves/curve_approx.h"
#include "curves/spline.h"

namespace dxfprep {
namespace {

CurveOutline approximateEllipse(const Entity& entity, const Affine& placement,
                                const PlanarMapper& mapper, double tolerance) {
  Vec3 centre3 = entity.point(10);
  Vec3 major3 = entity.point(11);
  double ratio = entity.real(40, 1);
  if (length(major3) == 0) {
    throw errorAt(entity.place, "an ELLIPSE without a major axis");
  }
  Vec3 normal = normalized(entity.extrusion());
  Vec3 minor3 = ratio * cross(normal, major3);
  ParameterRange range =
      forwardRange(entity.real(41, 0), entity.real(42, 2 * pi));
  Vec2 centre = flatten(placement.apply(centre3));
  Vec2 axisU = flatten(placement.linear(major3));
  Vec2 axisV = flatten(placement.linear(minor3));
  CurveFunction curve = [&](double t) {
    return centre + std::cos(t) * axisU + std::sin(t) * axisV;
  };
  double t0 = range.start;
  double t1 = range.end;
  return {mapper.approximate(curve, evenBreaks(t0, t1, pi / 2), tolerance),
          true, std::fabs(t1 - t0) >= 2 * pi};
}

CurveOutline approximateSpline(const Entity& entity, const Affine& placement,
                               const PlanarMapper& mapper, double tolerance,
                               std::string& mended) {
  BSpline spline = readSpline(entity, mended);
  // Affine maps and the view from above commute with B-spline evaluation:
  // placing the control points places the curve.
  std::vector<Vec2> points;
  points.reserve(spline.controlPoints.size());
  for (Vec3 point : spline.controlPoints) {
    points.push_back(flatten(placement.apply(point)));
  }
  std::vector<double> scratch;
  CurveFunction curve = [&](double t) {
    return evaluate(spline, points, t, scratch);
  };
  // Every piece between two knots is at least one segment: a spline of
  // more pieces than segments allowed is refused before any piece is looked
  // at, so that its work is bounded by the segments too.
  std::vector<double> breaks = spline.spans();
  long long pieces = static_cast<long long>(breaks.size()) - 1;
  if (pieces > mapper.mostSegments()) {
    throw CurveError("more than " + std::to_string(mapper.mostSegments()) +
                     " segments would be needed: its knots cut it into " +
                     std::to_string(pieces) + " pieces (--max-segments)");
  }
  return {mapper.approximate(curve, breaks, tolerance), false, false};
}

// The helix's own groups reuse the codes of control points (10) and knots
// (40); they start with the subclass marker or, without one, with the
// version (90), which a spline has not.
Entity splineOfHelix(const Entity& entity) {
  Entity spline = entity;
  auto helixPart = std::find_if(
      spline.groups.begin(), spline.groups.end(), [](const Group& group) {
        return group.code == 90 ||
               (group.code == 100 && group.trimmedValue() == "AcDbHelix");
      });
  spline.groups.erase(helixPart, spline.groups.end());
  return spline;
}

}  // namespace

CurveOutline approximateCurveEntity(const Entity& entity,
                                    const Affine& placement,
                                    const PlanarMapper& mapper,
                                    double tolerance, std::string& mended) {
  mended.clear();
  if (entity.name == "ELLIPSE") {
    return approximateEllipse(entity, placement, mapper, tolerance);
  }
  if (entity.name == "HELIX") {
    return approximateSpline(splineOfHelix(entity), placement, mapper,
                             tolerance, mended);
  }
  return approximateSpline(entity, placement, mapper, tolerance, mended);
}

MapResult drawCurveOutline(CurveOutline outline, PlanarMapper& mapper) {
  const std::vector<PolyVertex>& vertices = outline.approximation.vertices;
  bool closed = outline.ellipse
                    ? outline.fullTurn
                    : vertices.size() > 2 && length(vertices.front().point -
                                                    vertices.back().point) == 0;
  return mapper.approximation(std::move(outline.approximation), closed);
}

bool leftOutAsContradictory(const Entity& entity) {
  if (entity.name != "SPLINE" && entity.name != "HELIX") {
    return false;
  }
  std::string mended;
  try {
    readSpline(entity.name == "HELIX" ? splineOfHelix(entity) : entity, mended);
  } catch (const ContradictoryGroups&) {
    return true;
  } catch (const DxfError&) {
    return false;  // the drawing stops there
  }
  return false;
}

}  // namespace dxfprep
