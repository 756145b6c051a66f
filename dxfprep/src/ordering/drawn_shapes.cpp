/*
 * Stores shapes by kind in separate queues, with one list of packed entries that remembers the
 * order they came in. The sink calls count a shape's segments first and store it only while the
 * count is within the limit; indexing then rebuilds a shape from its entry, and redraw sends it on
 * to another sink. The free functions work out where the head enters and leaves a shape, and the
 * tally adds up the gaps between one shape's exit and the next one's entry.
 */
#include "ordering/drawn_shapes.h"

#include <algorithm>
#include <cmath>

#include "base/angles.h"

namespace dxfprep {

const std::vector<PolyVertex>& DrawnShape::vertices() const {
  // A null pointer means the shape holds its own vertices, so a copy of such a shape reads its own
  // copy of them, not the first shape's.
  return polyline ? *polyline : ownVertices;
}

bool ShapeCollector::take(long long segments) {
  // The count goes on past the limit and never falls, so once one shape is refused all later ones
  // are too: what is held is an unbroken run from the first shape.
  segments_ += segments;
  return complete();
}

void ShapeCollector::hold(DrawnShape::Kind kind, size_t place) {
  // Place 5 of the polylines (kind 3) becomes 5 * 4 + 3 = 23; indexing gets 5 back from 23 >> 2
  // and 3 from 23 & 3. A fifth kind would need a third bit.
  entries_.push_back(static_cast<uint64_t>(place) << 2 |
                     static_cast<uint64_t>(kind));
}

void ShapeCollector::line(Vec2 start, Vec2 end) {
  if (take(1)) {
    // The size before the push is the place the new shape will get, so hold comes first here and
    // in the other kinds.
    hold(DrawnShape::Kind::line, lines_.size());
    lines_.push_back({start, end});
  }
}

void ShapeCollector::arc(Vec2 centre, double radius, double startDegrees,
                         double endDegrees) {
  if (take(1)) {
    hold(DrawnShape::Kind::arc, arcs_.size());
    arcs_.push_back({centre, radius, startDegrees, endDegrees});
  }
}

void ShapeCollector::circle(Vec2 centre, double radius) {
  if (take(1)) {
    hold(DrawnShape::Kind::circle, circles_.size());
    circles_.push_back({centre, radius});
  }
}

void ShapeCollector::polyline(const std::vector<PolyVertex>& vertices,
                              bool closed) {
  // Four vertices make 3 segments open and 4 closed. An empty list subtracts nothing, as 0 - 1
  // would wrap round to a huge unsigned count.
  size_t segments = vertices.size() - (closed || vertices.empty() ? 0 : 1);
  if (take(static_cast<long long>(std::max<size_t>(segments, 1)))) {
    hold(DrawnShape::Kind::polyline, polylines_.size());
    polylines_.push_back({vertices, closed});
  }
}

DrawnShape ShapeCollector::operator[](size_t index) const {
  uint64_t entry = entries_[index];
  size_t place = static_cast<size_t>(entry >> 2);
  DrawnShape shape;
  shape.kind = static_cast<DrawnShape::Kind>(entry & 3);
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      shape.start = lines_[place].start;
      shape.end = lines_[place].end;
      break;
    case DrawnShape::Kind::arc:
      shape.centre = arcs_[place].centre;
      shape.radius = arcs_[place].radius;
      shape.startDegrees = arcs_[place].startDegrees;
      shape.endDegrees = arcs_[place].endDegrees;
      break;
    case DrawnShape::Kind::circle:
      shape.centre = circles_[place].centre;
      shape.radius = circles_[place].radius;
      break;
    case DrawnShape::Kind::polyline:
      // Points into the collector, so the shape must not outlive it, and a later shift shows
      // through; the other kinds are copied out.
      shape.polyline = &polylines_[place].vertices;
      shape.closed = polylines_[place].closed;
      break;
  }
  return shape;
}

void ShapeCollector::shift(Vec2 offset) {
  for (Line& line : lines_) {
    line.start = line.start - offset;
    line.end = line.end - offset;
  }
  for (Arc& arc : arcs_) {
    arc.centre = arc.centre - offset;
  }
  for (Circle& circle : circles_) {
    circle.centre = circle.centre - offset;
  }
  for (Polyline& polyline : polylines_) {
    for (PolyVertex& vertex : polyline.vertices) {
      // Bulges, like radii and angles, do not change when a shape is moved.
      vertex.point = vertex.point - offset;
    }
  }
}

void redraw(const DrawnShape& shape, ShapeSink& sink) {
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      sink.line(shape.start, shape.end);
      break;
    case DrawnShape::Kind::arc:
      sink.arc(shape.centre, shape.radius, shape.startDegrees,
               shape.endDegrees);
      break;
    case DrawnShape::Kind::circle:
      sink.circle(shape.centre, shape.radius);
      break;
    case DrawnShape::Kind::polyline:
      sink.polyline(shape.vertices(), shape.closed);
      break;
  }
}

Vec2 pointAtDegrees(Vec2 centre, double radius, double degrees) {
  CosSin direction = cosSinDegrees(degrees);
  return {centre.x + radius * direction.c, centre.y + radius * direction.s};
}

double bulgeOfSweep(double sweepDegrees) {
  // The tangent of a quarter of a half turn is 1, not the nearest double to
  // the tangent of a rounded angle.
  if (std::fabs(sweepDegrees) == 180) {
    return sweepDegrees > 0 ? 1 : -1;
  }
  // A quarter of the angle, in radians: 90 degrees gives tan(22.5 degrees), about 0.414.
  return std::tan(sweepDegrees * (pi / 720));
}

Vec2 entryPoint(const DrawnShape& shape) {
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      return shape.start;
    case DrawnShape::Kind::arc:
      return pointAtDegrees(shape.centre, shape.radius, shape.startDegrees);
    case DrawnShape::Kind::circle:
      return pointAtDegrees(shape.centre, shape.radius, 0);
    case DrawnShape::Kind::polyline:
      break;
  }
  const std::vector<PolyVertex>& vertices = shape.vertices();
  return vertices.empty() ? Vec2{} : vertices.front().point;
}

Vec2 exitPoint(const DrawnShape& shape) {
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      return shape.end;
    case DrawnShape::Kind::arc:
      return pointAtDegrees(shape.centre, shape.radius, shape.endDegrees);
    case DrawnShape::Kind::circle:
      return pointAtDegrees(shape.centre, shape.radius, 0);
    case DrawnShape::Kind::polyline:
      break;
  }
  const std::vector<PolyVertex>& vertices = shape.vertices();
  if (vertices.empty()) {
    return {};
  }
  return shape.closed ? vertices.front().point : vertices.back().point;
}

bool isFinite(const DrawnShape& shape) {
  auto finite = [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  for (const PolyVertex& vertex : shape.vertices()) {
    if (!finite(vertex.point) || !std::isfinite(vertex.bulge)) {
      return false;
    }
  }
  // Fields the kind does not use keep their finite defaults. The end points are tested as well
  // because a finite centre plus a finite radius can still overflow.
  return finite(shape.start) && finite(shape.end) && finite(shape.centre) &&
         std::isfinite(shape.radius) && std::isfinite(shape.startDegrees) &&
         std::isfinite(shape.endDegrees) && finite(entryPoint(shape)) &&
         finite(exitPoint(shape));
}

void MoveTally::add(const DrawnShape& shape) {
  if (!isFinite(shape)) {
    // Leaves head and total alone; one infinite move would spoil the sum for good.
    return;
  }
  // From the origin, a line from (3, 4) to (3, 10) adds 5, and one starting at (3, 12) after it
  // adds 2.
  total_ += length(entryPoint(shape) - head_);
  head_ = exitPoint(shape);
}

double movesInDrawingOrder(const ShapeCollector& shapes) {
  MoveTally tally;
  for (size_t i = 0; i < shapes.size(); ++i) {
    tally.add(shapes[i]);
  }
  return tally.total();
}

}  // namespace dxfprep
