#pragma once

// The one home of drawing linework as its linetype's dash pattern
// (--dashes): each shape cut into its dashes along its length.

#include <vector>

#include "base/shapes.h"
#include "entities/entity_budget.h"

namespace dxfprep {

// Passes shapes on to `out`, each cut into the dashes of the pattern while
// one is set. The pattern runs from each shape's start along its length (a
// polyline's through its vertices, a circle's counter-clockwise from angle
// 0), element after element: a dash (positive length) is drawn, a gap
// (negative) passed over, a dot (0) left out, since a piece of no length
// is nothing a cutter or pen can make. The last dash is cut short where the
// shape ends. A dash of a polyline that spans vertices stays one polyline.
// A shape whose dashes would pass the bound of the output is refused before
// any is drawn.
class DashingSink : public ShapeSink {
 public:
  explicit DashingSink(EntityBudget& out) : out_(out) {}

  // The pattern, already scaled to the units of the output; empty, of no
  // length, or without a dash longer than a billionth of it: shapes pass
  // whole.
  void setPattern(std::vector<double> pattern);
  // Whether shapes are being cut into dashes.
  bool dashing() const {
    return !pattern_.empty();
  }

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  // Calls `draw(from, to)` for each dash along a shape of that length.
  template <typename Draw>
  void eachDash(double length, Draw draw) const;

  EntityBudget& out_;
  std::vector<double> pattern_;
  long dashesPerRound_ = 0;
  double period_ = 0;  // the length of one round of the pattern
};

}  // namespace dxfprep
