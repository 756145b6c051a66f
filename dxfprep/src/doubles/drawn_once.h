// Every stretch cut once: what is drawn twice, the overlaps and the pieces
// of zero length taken out before the output.
#pragma once

#include <ostream>
#include <string>

#include "base/shapes.h"
#include "doubles/held_drawing.h"

namespace dxfprep {

// What went because it was drawn before.
struct DoublesSummary {
  long long lines = 0;       // lines wholly drawn before
  long long arcs = 0;        // arcs wholly drawn before
  long long circles = 0;     // circles wholly drawn before
  long long overlaps = 0;    // shapes cut down to what is new
  long long zeroLength = 0;  // lines, arcs and circles too short to cut
  long long polylines = 0;   // polylines wholly drawn before

  long long total() const {
    return lines + arcs + circles + polylines + overlaps + zeroLength;
  }
  // "removed 2 lines, 1 circle and 1 polyline drawn twice, 3 overlaps and
  // 1 piece of zero length"; nothing when nothing went.
  void print(std::ostream& out, const std::string& program) const;
};

// The one home of the rule that every stretch is cut once. Writes the held
// drawing to the sink in its own order, each stretch only where it is drawn
// first:
// - A line, arc or circle lying within `join` of what was drawn before it
//   loses that stretch: it goes whole, or what is left of it is written as
//   one or more lines or arcs in its place, each between end points of the
//   input (its own or those of what covers it). What only touches or
//   crosses stays as it was.
// - A line, arc or circle no longer than `join` goes.
// - Polylines are contours: their segments count as drawn before any line,
//   arc or circle, wherever these come, so that a segment drawn again as a
//   LINE or ARC loses the LINE or ARC. Among polylines, a segment lying on
//   a segment of one drawn before (or an earlier segment of its own) loses
//   that stretch, as a line does: the polyline is written as what is left
//   of it, each run of it that meets end to end one polyline, a bulged
//   segment cut down as arcs. A polyline where nothing is doubled stays
//   whole, as it was. So two regions of a map that share a border cut it
//   once.
// Lines count as on one supporting line when their directions differ by no
// more than join / (2 R) (R: how far the drawing reaches from the middle of
// its lines) and their distances from the middle by no more than join / 2;
// arcs as on one circle when centres and radii differ by no more than
// join / 2 in each coordinate. So what is merged lies within `join` of each
// other; near the edges of these bands a double may be missed, never
// something wrongly removed.
// Time: O(n log n) for n lines, arcs, circles and polyline segments: one sort
// by direction, one by offset per direction, one by position along the line
// and by centre and radius, then per supporting line or circle a sweep in
// drawing order over a map of what is covered, where every stretch added
// is merged at most once. Copies of one line land on one supporting line
// and meet one stretch each, so coincidences never make it quadratic.
// An arc alone on its column of centres (the centres within join / 2 in x)
// that stays whole when swept on its own is known to stay whole before the
// columns are sorted, and is not looked at again; the arcs of every other
// column are worked out again from the held drawing and swept.
// Memory beyond the held drawing: 64 bytes per line or straight segment
// and 24 per arc, circle or bulged segment, 56 more per arc of the column
// being swept, one byte per shape, 120 per piece of what is cut down and
// 40 per polyline segment cut down, and the vertices of one polyline at a
// time while it is written anew; runs are sorted in place, never copied.
DoublesSummary writeDrawnOnce(const HeldDrawing& drawing, double join,
                              ShapeSink& out);

}  // namespace dxfprep
