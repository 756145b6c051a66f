// The drawn shapes held whole for --order, and how each is written again.
#pragma once

#include <vector>

#include "base/shapes.h"

namespace dxfprep {

// One entity as the converter will get it, held so that the drawing can be
// written again in another order.
struct DrawnShape {
  enum class Kind { line, arc, circle, polyline };
  Kind kind = Kind::line;
  Vec2 start;   // line
  Vec2 end;     // line
  Vec2 centre;  // arc, circle
  double radius = 0;
  double startDegrees = 0;
  double endDegrees = 0;
  std::vector<PolyVertex> vertices;  // polyline
  bool closed = false;               // polyline
};

// Holds every shape it is given, in the order given.
class ShapeCollector : public ShapeSink {
 public:
  const std::vector<DrawnShape>& shapes() const {
    return shapes_;
  }
  // Moves every shape by -offset: each position less the offset.
  void shift(Vec2 offset);

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  std::vector<DrawnShape> shapes_;
};

// Hands the shape on exactly as it was drawn.
void redraw(const DrawnShape& shape, ShapeSink& sink);

// The point of a circle at an angle in degrees, exact at the axes.
Vec2 pointAtDegrees(Vec2 centre, double radius, double degrees);

// The bulge of an arc that turns through the angle, counter-clockwise when
// positive.
double bulgeOfSweep(double sweepDegrees);

// Where the head starts and ends a shape: a line, arc or polyline at its
// first and last point, a closed polyline at its first vertex, a circle at
// its point at 0 degrees (a circle record has no start of its own).
Vec2 entryPoint(const DrawnShape& shape);
Vec2 exitPoint(const DrawnShape& shape);

// Whether every coordinate and size of the shape is a finite number.
bool isFinite(const DrawnShape& shape);

// The length of the moves from the origin through the shapes in this order,
// each worked from its entry point to its exit point.
double movesInDrawingOrder(const std::vector<DrawnShape>& shapes);

}  // namespace dxfprep
