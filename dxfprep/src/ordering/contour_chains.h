// Contours: the shapes joined into chains where their ends meet.
#pragma once

#include <optional>
#include <vector>

#include "ordering/drawn_shapes.h"
#include "ordering/path_geometry.h"

namespace dxfprep {

// Linework that the head works without a move: a chain of joined pieces, a
// closed polyline or a circle.
struct Contour {
  enum class Kind { path, circle, wholeArc };
  Kind kind = Kind::path;
  // The linework from where the head starts it; for a circle, and for an arc
  // that turns a whole circle, that circle.
  Path path;
  bool closed = false;  // it ends where it starts
  // The one drawn shape that the contour is, where it can be written as it
  // was drawn.
  std::optional<size_t> shape;
};

// Joins the chosen shapes into contours. Lines, arcs and open polylines are
// joined where an end lies within `join` of one other end and of no more;
// where three or more ends meet, the chains stop. Pieces are turned round
// where needed; a chain whose ends meet is closed. A closed polyline, a
// circle and an arc that turns a whole circle (the same start and end
// angle) are contours of their own. The contours come in the order of the
// first drawn shape of each.
std::vector<Contour> joinIntoContours(const std::vector<DrawnShape>& shapes,
                                      const std::vector<size_t>& chosen,
                                      double join);

}  // namespace dxfprep
