/*
 * Carries circles, arcs, polylines and lines through an affine map and hands the flattened result
 * to the sink. Curves survive only where viewOf finds that the map keeps shapes similar; otherwise
 * nothing reaches the sink and the caller is told kDropped. Straight pieces pass under any map.
 */
#include "planar_mapper.h"

#include <cmath>

#include "angles.h"

namespace dxfprep {
namespace {

// Relative to the larger axis length, so the test is equally strict for a tiny and a huge scale.
constexpr double kRelativeSlack = 1e-12;

}  // namespace

// The map is similar when the images of the two unit axes are perpendicular and equally long.
// Scales of 2 in X and 1 in Y give lengths 2 and 1, so a circle would become an ellipse. The test
// for scale > 0 refuses a map that flattens both axes to nothing.
PlaneView viewOf(const Affine& map) {
  PlaneView view;
  view.unitX = flatten(map.linear({1, 0, 0}));
  view.unitY = flatten(map.linear({0, 1, 0}));
  double lengthX = length(view.unitX);
  double lengthY = length(view.unitY);
  double scale = std::max(lengthX, lengthY);
  view.similar = scale > 0 &&
                 std::fabs(dot(view.unitX, view.unitY)) <=
                     kRelativeSlack * scale * scale &&
                 std::fabs(lengthX - lengthY) <= kRelativeSlack * scale;
  view.mirrored = cross(view.unitX, view.unitY) < 0;
  return view;
}

MapResult PlanarMapper::circle(const Affine& map, Vec3 centre, double radius) {
  Vec2 flatCentre = flatten(map.apply(centre));
  // The identity case passes the radius on exactly as it was read, without any rounding.
  if (map.identity) {
    sink_.circle(flatCentre, radius);
    return {};
  }
  PlaneView view = viewOf(map);
  if (!view.similar)
    return {MapKind::kDropped, 0};
  sink_.circle(flatCentre, radius * length(view.unitX));
  return {};
}

MapResult PlanarMapper::arc(const Affine& map, Vec3 centre, double radius,
                            double startDegrees, double endDegrees) {
  Vec2 flatCentre = flatten(map.apply(centre));
  if (map.identity) {
    sink_.arc(flatCentre, radius, startDegrees, endDegrees);
    return {};
  }
  PlaneView view = viewOf(map);
  if (!view.similar)
    return {MapKind::kDropped, 0};
  double turn = directionDegrees(view.unitX);
  double newRadius = radius * length(view.unitX);
  // Seen mirrored, the arc runs the other way: its end becomes its start.
  if (view.mirrored) {
    // With X mirrored, turn is 180, so an arc from 0 to 90 becomes one from 180 - 90 = 90 to 180 -
    // 0 = 180.
    sink_.arc(flatCentre, newRadius, normalizedDegrees(turn - endDegrees),
              normalizedDegrees(turn - startDegrees));
  } else {
    sink_.arc(flatCentre, newRadius, normalizedDegrees(turn + startDegrees),
              normalizedDegrees(turn + endDegrees));
  }
  return {};
}

MapResult PlanarMapper::polyline(const Affine& map,
                                 const std::vector<SourceVertex>& path,
                                 bool closed) {
  if (path.size() < 2)
    return {};
  PlaneView view = viewOf(map);
  bool curved = false;
  for (const SourceVertex& vertex : path)
    curved |= vertex.bulge != 0;
  // Only bulges need a similar map, since a bulge stands for a circular arc.
  if (curved && !map.identity && !view.similar)
    return {MapKind::kDropped, 0};
  std::vector<PolyVertex> flat;
  flat.reserve(path.size());
  for (const SourceVertex& vertex : path) {
    // A bulge depends on the arc's angle and not its size, so scaling leaves it alone; mirroring
    // reverses its direction and thus its sign.
    double bulge = view.mirrored ? -vertex.bulge : vertex.bulge;
    flat.push_back({flatten(map.apply(vertex.point)), bulge});
  }
  sink_.polyline(flat, closed);
  return {};
}

void PlanarMapper::lines(const Affine& map, Vec3 start, Vec3 end) {
  sink_.line(flatten(map.apply(start)), flatten(map.apply(end)));
}

}  // namespace dxfprep
