// The prepared drawing held whole, in little memory, for the stage that
// takes out what is drawn twice.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "base/shapes.h"
#include "ordering/drawn_shapes.h"

namespace dxfprep {

// Values appended in runs that each stay in one piece of memory, never
// moved once written: the runs are handed out as pointers. Memory comes in
// chunks; a run too long to fill little of a chunk gets one of its own, so
// at most an eighth of a chunk is left unused at its end.
template <typename Value>
class RunStore {
 public:
  // Room for `count` values in one piece, to be written by the caller.
  Value* append(size_t count) {
    constexpr size_t chunkValues = size_t{1} << 15;
    if (count > chunkValues / 8) {
      chunks_.push_back(std::make_unique_for_overwrite<Value[]>(count));
      return chunks_.back().get();
    }
    if (count > left_) {
      chunks_.push_back(std::make_unique_for_overwrite<Value[]>(chunkValues));
      next_ = chunks_.back().get();
      left_ = chunkValues;
    }
    Value* run = next_;
    next_ += count;
    left_ -= count;
    return run;
  }

 private:
  std::vector<std::unique_ptr<Value[]>> chunks_;
  Value* next_ = nullptr;
  size_t left_ = 0;
};

// The one home of the prepared drawing held whole in little memory, so that
// what is drawn twice can be found before anything is written. Each shape
// costs 16 bytes and its numbers 8 bytes each: a line 48 bytes, an arc 56, a
// circle 40, a polyline 16 and 24 per vertex. The stores grow in chunks,
// never copied, so the peak is what is held; --max-entities bounds it.
class HeldDrawing : public ShapeSink {
 public:
  size_t size() const {
    return entries_.size();
  }
  DrawnShape::Kind kind(size_t shape) const {
    return static_cast<DrawnShape::Kind>(entries_[shape].kind);
  }
  // The shape as it was drawn; a polyline with a copy of its vertices.
  DrawnShape shape(size_t shape) const;
  // A line's ends, without building the whole shape.
  Vec2 lineStart(size_t shape) const;
  Vec2 lineEnd(size_t shape) const;
  // A polyline's vertices where they are held, and whether it is closed.
  std::span<const PolyVertex> vertices(size_t shape) const {
    const Entry& entry = entries_[shape];
    return {entry.vertices, entry.vertexCount};
  }
  bool closed(size_t shape) const {
    return entries_[shape].closed;
  }

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  struct Entry {
    union {
      const double* numbers;       // a line's, arc's or circle's
      const PolyVertex* vertices;  // a polyline's
    };
    std::uint32_t vertexCount = 0;  // polyline
    std::uint8_t kind = 0;          // a DrawnShape::Kind
    bool closed = false;
  };
  void add(DrawnShape::Kind kind, std::initializer_list<double> numbers);

  std::deque<Entry> entries_;
  RunStore<double> numbers_;
  RunStore<PolyVertex> vertices_;
};

}  // namespace dxfprep
