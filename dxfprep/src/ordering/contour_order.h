// --order: the drawing written as contours, nested and in an order with
// short moves, and its options with their defaults.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ordering/contour_direction.h"
#include "ordering/contour_leads.h"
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
  OutlineDirection outlines = OutlineDirection::counterClockwise;
  LeadOptions leads;
};

struct OrderSummary {
  long closed = 0;
  long open = 0;
  OutlineDirection outlines = OutlineDirection::counterClockwise;
  long turned = 0;         // closed contours written the other way round
  long pierces = 0;        // each path written: the head starts cutting there
  double cutLength = 0;    // along everything written, leads too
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
  // Some contour lies inside another and so comes before it, whatever the
  // moves cost.
  bool nested = false;
  bool leadsAsked = false;
  long leadsIn = 0;
  long leadsOut = 0;
  long leadsShortened = 0;
  long leadsLeftOut = 0;
  std::vector<std::string> notes;  // of the first leads left out

  void print(std::ostream& out, const std::string& program) const;
};

// Writes the drawn shapes to the sink as contours: joined into chains, each
// contour after those that lie inside it, and in an order with short moves
// between them; each closed contour the way round that its nesting asks
// for, with its leads where asked for and where they have room. Only the
// order, the directions and the grouping into polylines change, and leads
// are added; a shape that stands alone and keeps its direction is written
// as it was drawn. Shapes with coordinates beyond the range of a
// double are written last, in their own order.
OrderSummary writeInOrder(const ShapeCollector& shapes,
                          const OrderOptions& options, ShapeSink& sink);

}  // namespace dxfprep
