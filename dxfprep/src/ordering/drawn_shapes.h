// The drawn shapes held whole for --order, and how each is written again.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "base/shapes.h"

namespace dxfprep {

// One entity as the converter will get it, held so that the drawing can be
// written again in another order. As the collector hands it out, a
// polyline's vertices stay where the collector holds them.
struct DrawnShape {
  enum class Kind { line, arc, circle, polyline };
  Kind kind = Kind::line;
  Vec2 start;   // line
  Vec2 end;     // line
  Vec2 centre;  // arc, circle
  double radius = 0;
  double startDegrees = 0;
  double endDegrees = 0;
  const std::vector<PolyVertex>* polyline = nullptr;
  // A polyline's vertices where the shape holds them itself (one made
  // anew, not handed out by the collector).
  std::vector<PolyVertex> ownVertices;
  bool closed = false;  // polyline

  // A polyline's vertices; none for the other kinds.
  const std::vector<PolyVertex>& vertices() const;
};

// Holds every shape it is given, in the order given, in about as little
// memory as each needs (40 bytes a line), and never moves what it holds, so
// that it never needs twice its size while it grows. It counts the segments of
// the shapes (a line, an arc and a circle one, a polyline one a segment, at
// least one); once they pass `mostSegments` it holds no more shapes, only
// counts them.
class ShapeCollector : public ShapeSink {
 public:
  explicit ShapeCollector(
      long long mostSegments = std::numeric_limits<long long>::max())
      : mostSegments_(mostSegments) {}

  // Whether it holds every shape it was given.
  bool complete() const {
    return segments_ <= mostSegments_;
  }
  long long segments() const {
    return segments_;
  }
  size_t size() const {
    return entries_.size();
  }
  DrawnShape operator[](size_t index) const;
  // Moves every shape by -offset: each position less the offset.
  void shift(Vec2 offset);

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  struct Line {
    Vec2 start;
    Vec2 end;
  };
  struct Arc {
    Vec2 centre;
    double radius;
    double startDegrees;
    double endDegrees;
  };
  struct Circle {
    Vec2 centre;
    double radius;
  };
  struct Polyline {
    std::vector<PolyVertex> vertices;
    bool closed;
  };
  // Counts the shape's segments; whether it is to be held.
  bool take(long long segments);
  void hold(DrawnShape::Kind kind, size_t place);

  long long mostSegments_;
  long long segments_ = 0;
  // Each shape's kind in the lowest two bits, its place among the shapes
  // of its kind above them.
  std::deque<uint64_t> entries_;
  std::deque<Line> lines_;
  std::deque<Arc> arcs_;
  std::deque<Circle> circles_;
  std::deque<Polyline> polylines_;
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

// The length of the moves from the origin through shapes, each worked from
// its entry point to its exit point; shapes with coordinates beyond the range
// of a double are passed over, as the ordering leaves them where they cannot
// move the head.
class MoveTally {
 public:
  void add(const DrawnShape& shape);
  double total() const {
    return total_;
  }

 private:
  Vec2 head_;
  double total_ = 0;
};

// The moves through the collected shapes in their order.
double movesInDrawingOrder(const ShapeCollector& shapes);

}  // namespace dxfprep
