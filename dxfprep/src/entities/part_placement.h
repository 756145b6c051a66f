// The turn and mirror of the whole part (--mirror, --rotate), applied to
// each shape as it is drawn, before the check that every number is finite.
#pragma once

#include "base/shapes.h"

namespace dxfprep {

// How the part is turned about (0, 0): first every x made -x, every y made
// -y, or both, then a counter-clockwise turn.
struct PartPlacement {
  bool mirrorX = false;
  bool mirrorY = false;
  double rotateDegrees = 0;

  bool moves() const {
    return mirrorX || mirrorY || rotateDegrees != 0;
  }
};

// Hands each shape on mirrored and turned. A turn by a multiple of 90
// degrees takes whole numbers onto whole numbers exactly; no coordinate
// becomes -0. An arc keeps its meaning: a mirrored ARC runs from the image
// of its end to that of its start, so that it still runs counter-clockwise,
// and a polyline's bulges change sign.
class PlacingSink : public ShapeSink {
 public:
  PlacingSink(ShapeSink& out, const PartPlacement& placement);

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  Vec2 place(Vec2 point) const;

  ShapeSink& out_;
  PartPlacement placement_;
  double cos_;
  double sin_;
  bool flips_;  // one mirror, not both: the way round of every arc changes
  double turnDegrees_;  // the turn in [0, 360)
  std::vector<PolyVertex> placed_;
};

}  // namespace dxfprep
