#include "ordering/contour_order.h"

#include <cstdio>
#include <optional>

#include "base/counts_in_words.h"
#include "ordering/contour_chains.h"
#include "ordering/move_order.h"
#include "ordering/nesting.h"

namespace dxfprep {
namespace {

bool orderable(const DrawnShape& shape) {
  if (shape.kind == DrawnShape::Kind::polyline && shape.vertices().size() < 2) {
    return false;  // draws nothing that has a place
  }
  return isFinite(shape);
}

// Hands each shape on to the output, adding up the moves to it as they
// would be added up over the written drawing.
class MoveCounter : public ShapeSink {
 public:
  explicit MoveCounter(ShapeSink& out) : out_(out) {}

  double total() const {
    return tally_.total();
  }

  void line(Vec2 start, Vec2 end) override {
    DrawnShape shape;
    shape.start = start;
    shape.end = end;
    tally_.add(shape);
    out_.line(start, end);
  }
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override {
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::arc;
    shape.centre = centre;
    shape.radius = radius;
    shape.startDegrees = startDegrees;
    shape.endDegrees = endDegrees;
    tally_.add(shape);
    out_.arc(centre, radius, startDegrees, endDegrees);
  }
  void circle(Vec2 centre, double radius) override {
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::circle;
    shape.centre = centre;
    shape.radius = radius;
    tally_.add(shape);
    out_.circle(centre, radius);
  }
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override {
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::polyline;
    shape.polyline = &vertices;
    shape.closed = closed;
    tally_.add(shape);
    out_.polyline(vertices, closed);
  }

 private:
  ShapeSink& out_;
  MoveTally tally_;
};

void writeContour(const ShapeCollector& shapes, const Contours& contours,
                  const Visit& visit, double snap, ShapeSink& sink) {
  const Contour& contour = contours[visit.contour];
  if (contour.kind != Contour::Kind::path) {
    redraw(shapes[*contour.shape()], sink);
    return;
  }
  Path drawn = contours.path(visit.contour);
  Path path = drawn;
  if (visit.reversed) {
    path = reversedPath(path);
  }
  if (visit.start) {
    path = startedAt(path, *visit.start, snap);
  }
  bool asDrawn =
      !visit.reversed && path.vertices.size() == drawn.vertices.size() &&
      path.vertices.front().point.x == drawn.vertices.front().point.x &&
      path.vertices.front().point.y == drawn.vertices.front().point.y;
  if (contour.shape() && asDrawn) {
    redraw(shapes[*contour.shape()], sink);
    return;
  }
  if (contour.shape() &&
      shapes[*contour.shape()].kind == DrawnShape::Kind::line) {
    sink.line(path.vertices.front().point, path.vertices.back().point);
    return;
  }
  sink.polyline(path.vertices, path.closed);
}

std::string formatLength(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

}  // namespace

OrderSummary writeInOrder(const ShapeCollector& shapes,
                          const OrderOptions& options, ShapeSink& sink) {
  std::vector<size_t> leftOver;
  std::optional<Contours> contours;
  {
    std::vector<size_t> chosen;
    for (size_t i = 0; i < shapes.size(); ++i) {
      (orderable(shapes[i]) ? chosen : leftOver).push_back(i);
    }
    contours.emplace(joinIntoContours(shapes, chosen, options.join));
  }
  std::vector<Visit> visits;
  {
    Nesting nesting = findNesting(*contours);
    MoveOptions moveOptions;
    moveOptions.anyStart = options.anyStart;
    visits = orderMoves(*contours, nesting, moveOptions);
  }

  OrderSummary summary;
  for (size_t c = 0; c < contours->size(); ++c) {
    ++((*contours)[c].closed ? summary.closed : summary.open);
  }
  summary.movesBefore = movesInDrawingOrder(shapes);
  // Written straight to the output, the moves added up on the way.
  MoveCounter written(sink);
  for (const Visit& visit : visits) {
    writeContour(shapes, *contours, visit, options.join, written);
  }
  for (size_t i : leftOver) {
    redraw(shapes[i], written);
  }
  summary.movesAfter = written.total();
  return summary;
}

void OrderSummary::print(std::ostream& out, const std::string& program) const {
  out << program << ": ordered "
      << countOf(closed + open, "contour", "contours") << " ("
      << groupedNumber(closed) << " closed, " << groupedNumber(open)
      << " open)\n"
      << program << ": moves between them: " << formatLength(movesBefore)
      << " before, " << formatLength(movesAfter) << " after\n";
}

}  // namespace dxfprep
