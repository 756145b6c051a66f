#include "ordering/drawn_shapes.h"

#include <cmath>

#include "base/angles.h"

namespace dxfprep {

void ShapeCollector::line(Vec2 start, Vec2 end) {
  DrawnShape shape;
  shape.start = start;
  shape.end = end;
  shapes_.push_back(std::move(shape));
}

void ShapeCollector::arc(Vec2 centre, double radius, double startDegrees,
                         double endDegrees) {
  DrawnShape shape;
  shape.kind = DrawnShape::Kind::arc;
  shape.centre = centre;
  shape.radius = radius;
  shape.startDegrees = startDegrees;
  shape.endDegrees = endDegrees;
  shapes_.push_back(std::move(shape));
}

void ShapeCollector::circle(Vec2 centre, double radius) {
  DrawnShape shape;
  shape.kind = DrawnShape::Kind::circle;
  shape.centre = centre;
  shape.radius = radius;
  shapes_.push_back(std::move(shape));
}

void ShapeCollector::polyline(const std::vector<PolyVertex>& vertices,
                              bool closed) {
  DrawnShape shape;
  shape.kind = DrawnShape::Kind::polyline;
  shape.vertices = vertices;
  shape.closed = closed;
  shapes_.push_back(std::move(shape));
}

void ShapeCollector::shift(Vec2 offset) {
  for (DrawnShape& shape : shapes_) {
    shape.start = shape.start - offset;
    shape.end = shape.end - offset;
    shape.centre = shape.centre - offset;
    for (PolyVertex& vertex : shape.vertices) {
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
      sink.polyline(shape.vertices, shape.closed);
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
  return shape.vertices.empty() ? Vec2{} : shape.vertices.front().point;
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
  if (shape.vertices.empty()) {
    return {};
  }
  return shape.closed ? shape.vertices.front().point
                      : shape.vertices.back().point;
}

bool isFinite(const DrawnShape& shape) {
  auto finite = [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  for (const PolyVertex& vertex : shape.vertices) {
    if (!finite(vertex.point) || !std::isfinite(vertex.bulge)) {
      return false;
    }
  }
  return finite(shape.start) && finite(shape.end) && finite(shape.centre) &&
         std::isfinite(shape.radius) && std::isfinite(shape.startDegrees) &&
         std::isfinite(shape.endDegrees) && finite(entryPoint(shape)) &&
         finite(exitPoint(shape));
}

double movesInDrawingOrder(const std::vector<DrawnShape>& shapes) {
  Vec2 head;
  double total = 0;
  for (const DrawnShape& shape : shapes) {
    if (!isFinite(shape)) {
      continue;  // ordering leaves it where it cannot move the head
    }
    total += length(entryPoint(shape) - head);
    head = exitPoint(shape);
  }
  return total;
}

}  // namespace dxfprep
