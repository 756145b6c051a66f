#include "curves/planar_mapper.h"

#include <cmath>

#include "base/angles.h"

namespace dxfprep {
namespace {

constexpr double relativeSlack = 1e-12;
// Of the tolerance, how far a straightened arc may depart from its chord.
constexpr double straightShare = 1e-3;

// Makes the arcs straight that isNearlyStraight picks; returns how many.
long straightenFlatArcs(std::vector<PolyVertex>& vertices, bool closed,
                        double tolerance) {
  long straightened = 0;
  size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    PolyVertex& from = vertices[i];
    Vec2 to = vertices[(i + 1) % vertices.size()].point;
    if (from.bulge != 0 &&
        isNearlyStraight(from.point, to, from.bulge, tolerance)) {
      from.bulge = 0;
      ++straightened;
    }
  }
  return straightened;
}

}  // namespace

bool isNearlyStraight(Vec2 a, Vec2 b, double bulge, double tolerance) {
  // The sagitta of an arc is half its chord times its bulge. The chord is
  // no shorter than its longer side, which settles most arcs without hypot.
  double threshold = straightShare * tolerance;
  Vec2 chord = b - a;
  double side = std::fmax(std::fabs(chord.x), std::fabs(chord.y));
  if (std::fabs(bulge) * side / 2 >= threshold) {
    return false;
  }
  double sagitta = std::fabs(bulge) * length(chord) / 2;
  if (!(sagitta < threshold)) {
    return false;
  }
  double distance = length(bulgeCentre(a, b, bulge));
  // A centre beyond the range of a double is farther than any.
  return !std::isfinite(distance) || distance > farthestCentre;
}

PlaneView viewOf(const Affine& map) {
  PlaneView view;
  view.unitX = flatten(map.linear({1, 0, 0}));
  view.unitY = flatten(map.linear({0, 1, 0}));
  double lengthX = length(view.unitX);
  double lengthY = length(view.unitY);
  double scale = std::max(lengthX, lengthY);
  view.similar =
      scale > 0 &&
      std::fabs(dot(view.unitX, view.unitY)) <= relativeSlack * scale * scale &&
      std::fabs(lengthX - lengthY) <= relativeSlack * scale;
  view.mirrored = cross(view.unitX, view.unitY) < 0;
  return view;
}

MapResult PlanarMapper::circle(const Affine& map, Vec3 centre, double radius) {
  Vec2 flatCentre = flatten(map.apply(centre));
  if (map.identity) {
    sink_.circle(flatCentre, radius);
    return {};
  }
  PlaneView view = viewOf(map);
  if (!view.similar) {
    return ellipse(flatCentre, radius * view.unitX, radius * view.unitY, 0,
                   2 * pi);
  }
  sink_.circle(flatCentre, radius * length(view.unitX));
  return {};
}

MapResult PlanarMapper::arc(const Affine& map, Vec3 centre, double radius,
                            double startDegrees, double endDegrees) {
  Vec2 flatCentre = flatten(map.apply(centre));
  // Far-out angles within a turn first (exactly: the same angles), here and
  // for every stage after: neither their difference nor their sums with a
  // turn (of the map, of --rotate) may lose the turn in coarse doubles.
  startDegrees = withinTurnDegrees(startDegrees);
  endDegrees = withinTurnDegrees(endDegrees);
  if (map.identity) {
    sink_.arc(flatCentre, radius, startDegrees, endDegrees);
    return {};
  }
  PlaneView view = viewOf(map);
  if (!view.similar) {
    double t0 = radiansOf(startDegrees);
    return ellipse(flatCentre, radius * view.unitX, radius * view.unitY, t0,
                   t0 + radiansOf(sweepDegrees(startDegrees, endDegrees)));
  }
  double turn = directionDegrees(view.unitX);
  double newRadius = radius * length(view.unitX);
  // Seen mirrored, the arc runs the other way: its end becomes its start.
  if (view.mirrored) {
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
  if (path.size() < 2) {
    return {MapKind::dropped, 0};  // draws nothing
  }
  PlaneView view = viewOf(map);
  bool curved = false;
  for (const SourceVertex& vertex : path) {
    curved |= vertex.bulge != 0;
  }
  std::vector<PolyVertex> flat;
  flat.reserve(path.size());
  if (map.identity || view.similar || !curved) {
    for (const SourceVertex& vertex : path) {
      double bulge = view.mirrored ? -vertex.bulge : vertex.bulge;
      flat.push_back({flatten(map.apply(vertex.point)), bulge});
    }
    MapResult result;
    result.straightened = straightenFlatArcs(flat, closed, tolerance_);
    sink_.polyline(flat, closed);
    return result;
  }
  // Seen askew, the arcs of the polyline are elliptic: each is replaced by
  // its approximation.
  size_t segments = closed ? path.size() : path.size() - 1;
  double met = tolerance_;
  for (size_t i = 0; i < segments; ++i) {
    const SourceVertex& from = path[i];
    Vec3 to = path[(i + 1) % path.size()].point;
    if (from.bulge == 0) {
      flat.push_back({flatten(map.apply(from.point)), 0});
    } else {
      met = std::fmax(met, appendArcSegment(map, from, to, flat));
    }
  }
  if (!closed) {
    flat.push_back({flatten(map.apply(path.back().point)), 0});
  }
  long made = static_cast<long>(flat.size()) - (closed ? 0 : 1);
  sink_.polyline(flat, closed);
  return {MapKind::approximated, made, raised(met)};
}

double PlanarMapper::appendArcSegment(const Affine& map,
                                      const SourceVertex& from, Vec3 to,
                                      std::vector<PolyVertex>& flat) {
  Vec3 a = from.point;
  double bulge = from.bulge;
  Vec2 planeCentre = bulgeCentre(flatten(a), flatten(to), bulge);
  Vec3 centre{planeCentre.x, planeCentre.y, a.z};
  double radius = std::hypot(a.x - centre.x, a.y - centre.y);
  double t0 = std::atan2(a.y - centre.y, a.x - centre.x);
  double t1 = t0 + 4 * std::atan(bulge);
  Vec2 flatCentre = flatten(map.apply(centre));
  Vec2 axisU = radius * flatten(map.linear({1, 0, 0}));
  Vec2 axisV = radius * flatten(map.linear({0, 1, 0}));
  CurveFunction curve = [&](double t) {
    return flatCentre + std::cos(t) * axisU + std::sin(t) * axisV;
  };
  CurveApproximation piece = approximate(curve, evenBreaks(t0, t1, pi / 2));
  piece.vertices.pop_back();  // the next segment starts there
  flat.insert(flat.end(), piece.vertices.begin(), piece.vertices.end());
  return piece.tolerance;
}

MapResult PlanarMapper::ellipse(Vec2 centre, Vec2 axisU, Vec2 axisV, double t0,
                                double t1) {
  CurveFunction curve = [&](double t) {
    return centre + std::cos(t) * axisU + std::sin(t) * axisV;
  };
  bool full = std::fabs(t1 - t0) >= 2 * pi;
  return approximation(approximate(curve, evenBreaks(t0, t1, pi / 2)), full);
}

MapResult PlanarMapper::approximation(CurveApproximation curve, bool closed) {
  std::vector<PolyVertex>& vertices = curve.vertices;
  if (vertices.size() < 2) {
    return {MapKind::dropped, 0};
  }
  if (closed) {
    vertices.pop_back();  // the closing segment comes back to it
  }
  long segments = static_cast<long>(vertices.size()) - (closed ? 0 : 1);
  sink_.polyline(vertices, closed);
  return {MapKind::approximated, segments, raised(curve.tolerance)};
}

void PlanarMapper::lines(const Affine& map, Vec3 start, Vec3 end) {
  sink_.line(flatten(map.apply(start)), flatten(map.apply(end)));
}

}  // namespace dxfprep
