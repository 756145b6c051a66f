/*
 * Keeps the drawing as one entry per shape, in drawing order, each entry pointing at its run of
 * numbers or vertices in the chunked stores. The drawing calls append; the readers take a shape's
 * index, which is its place in that order. Runs never move once written, so the pointers hold
 * while the stores grow. Neither index nor kind is checked by the readers.
 */
#include "doubles/held_drawing.h"

#include <algorithm>
#include <stdexcept>

namespace dxfprep {

void HeldDrawing::add(DrawnShape::Kind kind,
                      std::initializer_list<double> numbers) {
  double* held = numbers_.append(numbers.size());
  std::copy(numbers.begin(), numbers.end(), held);
  Entry entry;
  entry.numbers = held;
  entry.kind = static_cast<std::uint8_t>(kind);
  entries_.push_back(entry);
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
  // The entry counts vertices in 32 bits; a larger count would be cut by the cast below and the
  // polyline read back too short.
  if (vertices.size() > UINT32_MAX) {
    throw std::length_error("a polyline of more than 2^32 vertices");
  }
  // An empty polyline copies nothing but still gets its entry, so later shapes keep their indexes.
  PolyVertex* held = vertices_.append(vertices.size());
  std::copy(vertices.begin(), vertices.end(), held);
  Entry entry;
  entry.vertices = held;
  entry.vertexCount = static_cast<std::uint32_t>(vertices.size());
  entry.kind = static_cast<std::uint8_t>(DrawnShape::Kind::polyline);
  entry.closed = closed;
  entries_.push_back(entry);
}

// The shape must be a line: the union is read as numbers whatever the kind.
Vec2 HeldDrawing::lineStart(size_t shape) const {
  const double* numbers = entries_[shape].numbers;
  return {numbers[0], numbers[1]};
}

Vec2 HeldDrawing::lineEnd(size_t shape) const {
  const double* numbers = entries_[shape].numbers;
  return {numbers[2], numbers[3]};
}

DrawnShape HeldDrawing::shape(size_t shape) const {
  const Entry& entry = entries_[shape];
  DrawnShape result;
  result.kind = kind(shape);
  // Settled before the numbers are touched, since a polyline's union holds its vertices instead.
  if (result.kind == DrawnShape::Kind::polyline) {
    result.closed = entry.closed;
    std::span<const PolyVertex> held = vertices(shape);
    result.ownVertices.assign(held.begin(), held.end());
    return result;
  }
  const double* number = entry.numbers;
  switch (result.kind) {
    case DrawnShape::Kind::line:
      result.start = {number[0], number[1]};
      result.end = {number[2], number[3]};
      break;
    case DrawnShape::Kind::arc:
      result.centre = {number[0], number[1]};
      result.radius = number[2];
      result.startDegrees = number[3];
      result.endDegrees = number[4];
      break;
    case DrawnShape::Kind::circle:
      result.centre = {number[0], number[1]};
      result.radius = number[2];
      break;
    case DrawnShape::Kind::polyline:
      break;
  }
  return result;
}

}  // namespace dxfprep
