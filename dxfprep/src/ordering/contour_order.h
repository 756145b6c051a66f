// --order: the drawing written as contours, nested and in an order with
// short moves, and its options with their defaults.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ordering/drawn_shapes.h"
#include "output/dat_format.h"

namespace dxfprep {

struct OrderOptions {
  // Ends this close are joined; by default one step of the DAT file's
  // coordinates.
  double join = datResolution;
  bool anyStart = false;  // closed paths entered where the head is nearest
  // The width the tool takes away; more than 0: each closed contour is
  // written as the path of the tool's centre, half of it away on the scrap
  // side.
  double kerf = 0;
};

struct OrderSummary {
  long closed = 0;
  long open = 0;
  double movesBefore = 0;  // in the drawing's own order
  double movesAfter = 0;
  // With a kerf: the closed contours written offset (split or not), those
  // split into more than one, those left out whole, and the open ones
  // written as drawn.
  double kerf = 0;
  long offset = 0;
  long split = 0;
  long leftOut = 0;
  // What the kerf could not be allowed for, one warning each.
  std::vector<std::string> kerfWarnings;

  void print(std::ostream& out, const std::string& program) const;
};

// Writes the drawn shapes to the sink as contours: joined into chains, each
// contour after those that lie inside it, and in an order with short moves
// between them. Only the order, the directions and the grouping into
// polylines change; a shape that stands alone and keeps its direction is
// written as it was drawn. Shapes with coordinates beyond the range of a
// double are written last, in their own order.
OrderSummary writeInOrder(const ShapeCollector& shapes,
                          const OrderOptions& options, ShapeSink& sink);

}  // namespace dxfprep
