#include "ordering/contour_order.h"

#include <cstdio>

#include "base/counts_in_words.h"
#include "ordering/contour_chains.h"
#include "ordering/move_order.h"
#include "ordering/nesting.h"

namespace dxfprep {
namespace {

bool orderable(const DrawnShape& shape) {
  if (shape.kind == DrawnShape::Kind::polyline && shape.vertices.size() < 2) {
    return false;  // draws nothing that has a place
  }
  return isFinite(shape);
}

void writeContour(const std::vector<DrawnShape>& shapes, const Contour& contour,
                  const Visit& visit, double snap, ShapeSink& sink) {
  if (contour.kind != Contour::Kind::path) {
    redraw(shapes[*contour.shape], sink);
    return;
  }
  Path path = contour.path;
  if (visit.reversed) {
    path = reversedPath(path);
  }
  if (visit.start) {
    path = startedAt(path, *visit.start, snap);
  }
  bool asDrawn =
      !visit.reversed && path.vertices.size() == contour.path.vertices.size() &&
      path.vertices.front().point.x == contour.path.vertices.front().point.x &&
      path.vertices.front().point.y == contour.path.vertices.front().point.y;
  if (contour.shape && asDrawn) {
    redraw(shapes[*contour.shape], sink);
    return;
  }
  if (contour.shape && shapes[*contour.shape].kind == DrawnShape::Kind::line) {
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

OrderSummary writeInOrder(const std::vector<DrawnShape>& shapes,
                          const OrderOptions& options, ShapeSink& sink) {
  std::vector<size_t> chosen;
  std::vector<size_t> leftOver;
  for (size_t i = 0; i < shapes.size(); ++i) {
    (orderable(shapes[i]) ? chosen : leftOver).push_back(i);
  }

  std::vector<Contour> contours =
      joinIntoContours(shapes, chosen, options.join);
  Nesting nesting = findNesting(contours);
  MoveOptions moveOptions;
  moveOptions.anyStart = options.anyStart;
  std::vector<Visit> visits = orderMoves(contours, nesting, moveOptions);

  ShapeCollector written;
  for (const Visit& visit : visits) {
    writeContour(shapes, contours[visit.contour], visit, options.join, written);
  }
  for (size_t i : leftOver) {
    redraw(shapes[i], written);
  }

  OrderSummary summary;
  for (const Contour& contour : contours) {
    ++(contour.closed ? summary.closed : summary.open);
  }
  summary.movesBefore = movesInDrawingOrder(shapes);
  summary.movesAfter = movesInDrawingOrder(written.shapes());
  for (const DrawnShape& shape : written.shapes()) {
    redraw(shape, sink);
  }
  return summary;
}

void OrderSummary::print(std::ostream& out, const std::string& program) const {
  out << program << ": ordered "
      << countOf(closed + open, "contour", "contours") << " (" << closed
      << " closed, " << open << " open)\n"
      << program << ": moves between them: " << formatLength(movesBefore)
      << " before, " << formatLength(movesAfter) << " after\n";
}

}  // namespace dxfprep
