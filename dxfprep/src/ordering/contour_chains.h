// Contours: the shapes joined into chains where their ends meet.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ordering/drawn_shapes.h"
#include "ordering/path_geometry.h"

namespace dxfprep {

// Linework that the head works without a move: a chain of joined pieces, a
// closed polyline or a circle. It holds no linework of its own: its path is
// made from the drawn shapes when it is asked for.
struct Contour {
  enum class Kind : uint8_t { path, circle, wholeArc };
  Kind kind = Kind::path;
  bool closed = false;  // it ends where it starts
  bool pathClosed =
      false;             // its path runs on from its last vertex to its first
  bool asDrawn = false;  // it is the one drawn shape `first`, as drawn
  // A chain of two or more pieces: that many links from link `first`;
  // otherwise 0, and the contour is the one drawn shape `first`.
  size_t links = 0;
  size_t first = 0;

  // The one drawn shape that the contour is, where it can be written as it
  // was drawn.
  std::optional<size_t> shape() const {
    return asDrawn ? std::optional(first) : std::nullopt;
  }
};

// The contours of a drawing, and the links of their chains: a piece each,
// worked forwards or backwards.
class Contours {
 public:
  explicit Contours(const ShapeCollector& shapes) : shapes_(shapes) {}

  size_t size() const {
    return contours_.size();
  }
  const Contour& operator[](size_t index) const {
    return contours_[index];
  }
  // The linework from where the head starts it; for a circle, and for an
  // arc that turns a whole circle, that circle. Made anew at each call.
  Path path(size_t index) const;
  // The first point of the path, and the last of an open contour's path,
  // without making the path.
  Vec2 firstPoint(size_t index) const;
  Vec2 lastPoint(size_t index) const;

 private:
  friend Contours joinIntoContours(const ShapeCollector& shapes,
                                   const std::vector<size_t>& chosen,
                                   double join);
  // A piece's shape, and in the lowest bit whether it is worked forwards.
  struct Link {
    uint64_t packed;

    size_t shape() const {
      return static_cast<size_t>(packed >> 1);
    }
    bool forward() const {
      return (packed & 1) != 0;
    }
  };

  const ShapeCollector& shapes_;
  std::vector<Contour> contours_;
  std::vector<Link> links_;
};

// Joins the chosen shapes into contours. Lines, arcs and open polylines are
// joined where an end lies within `join` of one other end and of no more;
// where three or more ends meet, the chains stop. Pieces are turned round
// where needed; a chain whose ends meet is closed. A closed polyline, a
// circle and an arc that turns a whole circle (the same start and end
// angle) are contours of their own. The contours come in the order of the
// first drawn shape of each. O(n log n).
Contours joinIntoContours(const ShapeCollector& shapes,
                          const std::vector<size_t>& chosen, double join);

}  // namespace dxfprep
