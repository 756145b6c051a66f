#include "svg_writer.h"

#include <algorithm>
#include <cmath>

#include "geometry.h"
#include "svg_text.h"

namespace {

// The part of the drawing plane that the picture shows, in drawing units
// with the Y axis up.
struct View {
  double left;
  double bottom;
  double width;
  double height;
};

View viewOf(const std::vector<Record>& records) {
  Bounds bounds;
  for (const Record& record : records) {
    includeShape(bounds, record.shape);
  }
  if (bounds.empty) {
    bounds.include({0, 0});
  }
  double width = bounds.maxX - bounds.minX;
  double height = bounds.maxY - bounds.minY;
  double extent = std::max(width, height);
  // A drawing that is a single point still gets a unit square around it.
  double margin = extent > 0 ? extent / 20 : 1;
  return {bounds.minX - margin, bounds.minY - margin, width + 2 * margin,
          height + 2 * margin};
}

std::string pixels(double value) {
  return numberText(std::max(1.0, std::round(value)));
}

void writeHeader(std::ostream& out, const View& view, std::string_view name) {
  double longSide = std::max(view.width, view.height);
  double pixelsPerUnit = pictureLongSidePixels / longSide;
  // Inside the drawing group y is negated, so the view's top edge in SVG
  // user units is minus the drawing's highest y.
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
      << pixels(view.width * pixelsPerUnit) << "\" height=\""
      << pixels(view.height * pixelsPerUnit) << "\" viewBox=\""
      << numberText(view.left) << ' '
      << numberText(-(view.bottom + view.height)) << ' '
      << numberText(view.width) << ' ' << numberText(view.height) << "\">\n"
      << "<title>" << escapedText(name) << "</title>\n";
}

// Strokes keep their width in screen pixels whatever the drawing's scale;
// each kind has its colour, and each arc gets the start mark.
void writeStyle(std::ostream& out, const View& view) {
  double markSize = std::max(view.width, view.height) / 50;
  out << "<style>\n"
      << "svg { background: #ffffff; }\n"
      << "#drawing * { fill: none; stroke-width: 1.5px; "
         "stroke-linecap: round; vector-effect: non-scaling-stroke; }\n"
      << "#drawing line { stroke: #000000; }\n"
      << "#drawing path { stroke: #0050d0; marker-start: url(#arc-start); }\n"
      << "#drawing circle { stroke: #008000; }\n"
      << "</style>\n"
      << "<defs>\n"
      << "<marker id=\"arc-start\" viewBox=\"0 0 10 10\" refX=\"0\" "
         "refY=\"5\" markerUnits=\"userSpaceOnUse\" markerWidth=\""
      << numberText(markSize) << "\" markerHeight=\"" << numberText(markSize)
      << "\" orient=\"auto\">\n"
      << "<path d=\"M 0 0 L 10 5 L 0 10 Z\" fill=\"#e00000\"/>\n"
      << "</marker>\n"
      << "</defs>\n";
}

std::string pointText(Point p) {
  return numberText(p.x) + ' ' + numberText(p.y);
}

std::string arcPathData(const ArcShape& arc) {
  std::string data = "M " + pointText(arc.start);
  std::vector<ArcPiece> pieces = arcPieces(arc);
  if (pieces.empty()) {
    return data + " L " + pointText(arc.end);
  }
  std::string radius = numberText(arcRadius(arc));
  // Inside the drawing group y is up, so a positive sweep runs
  // counter-clockwise.
  const char* sweepFlag = arc.turn == Turn::counterClockwise ? " 1 " : " 0 ";
  for (const ArcPiece& piece : pieces) {
    data += " A " + radius + ' ' + radius + " 0 " +
            (piece.largeArc ? "1" : "0") + sweepFlag + pointText(piece.end);
  }
  return data;
}

std::string openingTag(const Shape& shape) {
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    return "<line x1=\"" + numberText(line->start.x) + "\" y1=\"" +
           numberText(line->start.y) + "\" x2=\"" + numberText(line->end.x) +
           "\" y2=\"" + numberText(line->end.y) + "\">";
  }
  if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    return "<path d=\"" + arcPathData(*arc) + "\">";
  }
  const auto& circle = std::get<CircleShape>(shape);
  return "<circle cx=\"" + numberText(circle.centre.x) + "\" cy=\"" +
         numberText(circle.centre.y) + "\" r=\"" +
         numberText(std::fabs(circle.radius)) + "\">";
}

const char* closingTag(const Shape& shape) {
  switch (shape.index()) {
    case 0:
      return "</line>";
    case 1:
      return "</path>";
    default:
      return "</circle>";
  }
}

}  // namespace

void writeSvg(std::ostream& out, const std::vector<Record>& records,
              std::string_view name) {
  View view = viewOf(records);
  writeHeader(out, view, name);
  writeStyle(out, view);
  out << "<g id=\"drawing\" transform=\"scale(1,-1)\">\n";
  for (const Record& record : records) {
    out << openingTag(record.shape) << "<title>" << escapedText(record.text)
        << "</title>" << closingTag(record.shape) << '\n';
  }
  out << "</g>\n</svg>\n";
}
