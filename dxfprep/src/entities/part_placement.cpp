#include "entities/part_placement.h"

#include "base/angles.h"

namespace dxfprep {

PlacingSink::PlacingSink(ShapeSink& out, const PartPlacement& placement)
    : out_(out),
      placement_(placement),
      flips_(placement.mirrorX != placement.mirrorY),
      // Within a turn, so that a turn of 1e300 degrees, exactly some angle
      // in [0, 360), does not swallow the arcs' own angles when added.
      turnDegrees_(normalizedDegrees(placement.rotateDegrees)) {
  CosSin turn = cosSinDegrees(turnDegrees_);
  cos_ = turn.c;
  sin_ = turn.s;
}

Vec2 PlacingSink::place(Vec2 point) const {
  if (!placement_.moves()) {
    return point;
  }
  Vec2 mirrored{placement_.mirrorX ? -point.x : point.x,
                placement_.mirrorY ? -point.y : point.y};
  // A zero term of the turn is exactly zero, so that at a multiple of 90
  // degrees each coordinate is one of the others, or its negation; adding
  // 0 makes a -0 plain 0.
  return {cos_ * mirrored.x - sin_ * mirrored.y + 0.0,
          sin_ * mirrored.x + cos_ * mirrored.y + 0.0};
}

void PlacingSink::line(Vec2 start, Vec2 end) {
  out_.line(place(start), place(end));
}

void PlacingSink::arc(Vec2 centre, double radius, double startDegrees,
                      double endDegrees) {
  if (!placement_.moves()) {
    out_.arc(centre, radius, startDegrees, endDegrees);
    return;
  }
  double start = startDegrees;
  double end = endDegrees;
  // A mirror reverses the arc: the image of its end is where it starts.
  if (placement_.mirrorX) {
    double startImage = 180 - end;
    end = 180 - start;
    start = startImage;
  }
  if (placement_.mirrorY) {
    double startImage = -end;
    end = -start;
    start = startImage;
  }
  start = normalizedDegrees(start + turnDegrees_) + 0.0;
  end = normalizedDegrees(end + turnDegrees_) + 0.0;
  out_.arc(place(centre), radius, start, end);
}

void PlacingSink::circle(Vec2 centre, double radius) {
  out_.circle(place(centre), radius);
}

void PlacingSink::polyline(const std::vector<PolyVertex>& vertices,
                           bool closed) {
  if (!placement_.moves()) {
    out_.polyline(vertices, closed);
    return;
  }
  placed_.clear();
  for (const PolyVertex& vertex : vertices) {
    double bulge = flips_ && vertex.bulge != 0 ? -vertex.bulge : vertex.bulge;
    placed_.push_back({place(vertex.point), bulge});
  }
  out_.polyline(placed_, closed);
}

}  // namespace dxfprep
