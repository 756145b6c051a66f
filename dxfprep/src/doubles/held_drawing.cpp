#include "doubles/held_drawing.h"

#include <stdexcept>

namespace dxfprep {

void HeldDrawing::add(DrawnShape::Kind kind,
                      std::initializer_list<double> numbers) {
  Entry entry;
  entry.first = numbers_.size();
  entry.kind = kind;
  entries_.push_back(entry);
  numbers_.insert(numbers_.end(), numbers);
}

void HeldDrawing::line(Vec2 start, Vec2 end) {
  add(DrawnShape::Kind::line, {start.x, start.y, end.x, end.y});
}

void HeldDrawing::arc(Vec2 centre, double radius, double startDegrees,
                      double endDegrees) {
  add(DrawnShape::Kind::arc,
      {centre.x, centre.y, radius, startDegrees, endDegrees});
}

void HeldDrawing::circle(Vec2 centre, double radius) {
  add(DrawnShape::Kind::circle, {centre.x, centre.y, radius});
}

void HeldDrawing::polyline(const std::vector<PolyVertex>& vertices,
                           bool closed) {
  if (vertices.size() > UINT32_MAX) {
    throw std::length_error("a polyline of more than 2^32 vertices");
  }
  add(DrawnShape::Kind::polyline, {});
  entries_.back().vertexCount = static_cast<std::uint32_t>(vertices.size());
  entries_.back().closed = closed;
  for (const PolyVertex& vertex : vertices) {
    numbers_.insert(numbers_.end(),
                    {vertex.point.x, vertex.point.y, vertex.bulge});
  }
}

Vec2 HeldDrawing::lineStart(size_t shape) const {
  std::uint64_t first = entries_[shape].first;
  return {numbers_[first], numbers_[first + 1]};
}

Vec2 HeldDrawing::lineEnd(size_t shape) const {
  std::uint64_t first = entries_[shape].first;
  return {numbers_[first + 2], numbers_[first + 3]};
}

DrawnShape HeldDrawing::shape(size_t shape) const {
  const Entry& entry = entries_[shape];
  auto number = [&](std::uint64_t k) { return numbers_[entry.first + k]; };
  DrawnShape result;
  result.kind = entry.kind;
  switch (entry.kind) {
    case DrawnShape::Kind::line:
      result.start = {number(0), number(1)};
      result.end = {number(2), number(3)};
      break;
    case DrawnShape::Kind::arc:
      result.centre = {number(0), number(1)};
      result.radius = number(2);
      result.startDegrees = number(3);
      result.endDegrees = number(4);
      break;
    case DrawnShape::Kind::circle:
      result.centre = {number(0), number(1)};
      result.radius = number(2);
      break;
    case DrawnShape::Kind::polyline:
      result.closed = entry.closed;
      result.ownVertices.resize(entry.vertexCount);
      for (std::uint32_t k = 0; k < entry.vertexCount; ++k) {
        result.ownVertices[k] = {{number(3 * k), number(3 * k + 1)},
                                 number(3 * k + 2)};
      }
      break;
  }
  return result;
}

}  // namespace dxfprep
