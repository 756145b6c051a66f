// The prepared drawing held whole, in little memory, for the stage that
// takes out what is drawn twice.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "base/shapes.h"
#include "ordering/drawn_shapes.h"

namespace dxfprep {

// The one home of the prepared drawing held whole in little memory, so that
// what is drawn twice can be found before anything is written. Each shape
// costs 16 bytes and its numbers 8 bytes each: a line 48 bytes, an arc 56, a
// circle 40, a polyline 16 and 24 per vertex. Both stores grow in chunks,
// never copied, so the peak is what is held; --max-entities bounds it.
class HeldDrawing : public ShapeSink {
 public:
  size_t size() const {
    return entries_.size();
  }
  DrawnShape::Kind kind(size_t shape) const {
    return entries_[shape].kind;
  }
  // The shape as it was drawn.
  DrawnShape shape(size_t shape) const;
  // A line's ends, without building the whole shape.
  Vec2 lineStart(size_t shape) const;
  Vec2 lineEnd(size_t shape) const;

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  struct Entry {
    std::uint64_t first = 0;        // its first number
    std::uint32_t vertexCount = 0;  // polyline
    DrawnShape::Kind kind = DrawnShape::Kind::line;
    bool closed = false;
  };
  void add(DrawnShape::Kind kind, std::initializer_list<double> numbers);

  std::deque<Entry> entries_;
  std::deque<double> numbers_;
};

}  // namespace dxfprep
