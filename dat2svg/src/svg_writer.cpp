#include "svg_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "svg_text.h"

namespace {

// Sizes on the screen, in pixels.
constexpr double openEndRadiusPixels = 4;
constexpr double smallestArrowPixels = 6;
constexpr double largestArrowPixels = 16;

std::string pixels(double value) {
  return numberText(std::max(1.0, std::round(value)));
}

}  // namespace

SvgWriter::View SvgWriter::viewOf(const Bounds& bounds) {
  Bounds reach = bounds;
  if (reach.empty) {
    reach.include({0, 0});
  }
  double width = reach.maxX - reach.minX;
  double height = reach.maxY - reach.minY;
  double extent = std::max(width, height);
  // A drawing that is a single point still gets a unit square around it,
  // and so does one so small that its pixel would be no normal double.
  double margin =
      extent >= pictureLongSidePixels * std::numeric_limits<double>::min()
          ? extent / 20
          : 1;
  return {reach.minX - margin, reach.minY - margin, width + 2 * margin,
          height + 2 * margin};
}

namespace {

bool isFinite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// An arc's radius and pieces, and the distance from its centre to its end
// (its sweep is taken from that); its arrowhead lies within 16 pixels of
// its start, well inside the view's margin of a twentieth.
bool arcCanBeDrawn(const ArcShape& arc) {
  Point c = arc.centre;
  if (!std::isfinite(arcRadius(arc)) ||
      !std::isfinite(std::hypot(arc.end.x - c.x, arc.end.y - c.y))) {
    return false;
  }
  std::vector<ArcPiece> pieces = arcPieces(arc);
  return std::all_of(pieces.begin(), pieces.end(),
                     [](const ArcPiece& piece) { return isFinite(piece.end); });
}

}  // namespace

bool SvgWriter::canHold(const Bounds& reach, const Shape& shape) {
  // The records' own points are finite as read; lines and circles write
  // nothing else, and every ring, arrowhead and move lies inside the view.
  if (const auto* arc = std::get_if<ArcShape>(&shape);
      arc && !arcCanBeDrawn(*arc)) {
    return false;
  }
  View view = viewOf(reach);
  return std::isfinite(view.left) && std::isfinite(view.bottom) &&
         std::isfinite(view.width) && std::isfinite(view.height) &&
         std::isfinite(view.left + view.width) &&
         std::isfinite(view.bottom + view.height);
}

SvgWriter::SvgWriter(std::ostream& out, const Bounds& bounds,
                     std::string_view title, PictureOptions options)
    : out_(out), options_(options), view_(viewOf(bounds)) {
  pixelSize_ = std::max(view_.width, view_.height) / pictureLongSidePixels;
  writeHead(title);
}

// Strokes keep their width in screen pixels whatever the drawing's scale;
// each kind has its colour, and what the check found has colours of its
// own. Inside the drawing group y is negated, so the view's top edge in
// SVG user units is minus the drawing's highest y.
void SvgWriter::writeHead(std::string_view title) {
  std::string& e = element_;
  e = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  e += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  e += pixels(view_.width / pixelSize_) + "\" height=\"" +
       pixels(view_.height / pixelSize_) + "\" viewBox=\"";
  appendNumber(e, view_.left);
  e += ' ';
  appendNumber(e, -(view_.bottom + view_.height));
  e += ' ';
  appendNumber(e, view_.width);
  e += ' ';
  appendNumber(e, view_.height);
  e += "\">\n<title>";
  appendEscaped(e, title);
  e += "</title>\n<style>\n"
       "svg { background: #ffffff; }\n"
       "#drawing * { fill: none; stroke-width: 1.5px; "
       "stroke-linecap: round; vector-effect: non-scaling-stroke; }\n"
       "#drawing line { stroke: #000000; }\n"
       "#drawing path { stroke: #0050d0; }\n"
       "#drawing circle { stroke: #008000; }\n"
       "#drawing .double { stroke: #d000d0; }\n"
       "#drawing .arrow { fill: #e00000; stroke: none; }\n"
       "#drawing .open-end { stroke: #ff8000; }\n";
  if (options_.moves) {
    // The dashes of a stroke that does not scale are measured on the
    // screen, like its width.
    e += "#drawing .move { stroke: #909090; stroke-width: 1px; "
         "stroke-dasharray: 6 4; }\n";
  }
  e += "</style>\n<g id=\"drawing\" transform=\"scale(1,-1)\">\n";
  writeElement();
}

void SvgWriter::record(const Shape& shape, std::string_view text,
                       RecordMarks marks) {
  if (options_.moves) {
    writeMove(startOf(shape));
    lastEnd_ = endOf(shape);
  }
  writeShape(shape, text, marks.drawnTwice);
  if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    writeArrowHead(*arc);
  }
  if (marks.openStart) {
    writeOpenEnd(startOf(shape), text);
  }
  if (marks.openEnd) {
    writeOpenEnd(endOf(shape), text);
  }
}

void SvgWriter::finish() {
  element_ = "</g>\n</svg>\n";
  writeElement();
}

void SvgWriter::writeElement() {
  out_.write(element_.data(), static_cast<std::streamsize>(element_.size()));
}

void SvgWriter::appendPoint(Point p) {
  appendNumber(element_, p.x);
  element_ += ' ';
  appendNumber(element_, p.y);
}

void SvgWriter::appendTitle(std::string_view text) {
  element_ += "<title>";
  appendEscaped(element_, text);
  element_ += "</title>";
}

// Records that follow on where the last one ended need no move.
void SvgWriter::writeMove(Point to) {
  if (!lastEnd_ || meets(*lastEnd_, to)) {
    return;
  }
  std::string& e = element_;
  e = "<line class=\"move\" x1=\"";
  appendNumber(e, lastEnd_->x);
  e += "\" y1=\"";
  appendNumber(e, lastEnd_->y);
  e += "\" x2=\"";
  appendNumber(e, to.x);
  e += "\" y2=\"";
  appendNumber(e, to.y);
  e += "\"/>\n";
  writeElement();
}

void SvgWriter::writeShape(const Shape& shape, std::string_view text,
                           bool drawnTwice) {
  std::string& e = element_;
  const char* closing = nullptr;
  const char* twice = drawnTwice ? " class=\"double\"" : "";
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    e = "<line";
    e += twice;
    e += " x1=\"";
    appendNumber(e, line->start.x);
    e += "\" y1=\"";
    appendNumber(e, line->start.y);
    e += "\" x2=\"";
    appendNumber(e, line->end.x);
    e += "\" y2=\"";
    appendNumber(e, line->end.y);
    closing = "</line>\n";
  } else if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    e = "<path";
    e += twice;
    e += " d=\"M ";
    appendPoint(arc->start);
    std::vector<ArcPiece> pieces = arcPieces(*arc);
    if (pieces.empty()) {
      e += " L ";
      appendPoint(arc->end);
    }
    std::string radius = numberText(arcRadius(*arc));
    // Inside the drawing group y is up, so a positive sweep runs
    // counter-clockwise.
    const char* sweepFlag = arc->turn == Turn::counterClockwise ? " 1 " : " 0 ";
    for (const ArcPiece& piece : pieces) {
      e += " A " + radius + ' ' + radius + " 0 " +
           (piece.largeArc ? "1" : "0") + sweepFlag;
      appendPoint(piece.end);
    }
    closing = "</path>\n";
  } else {
    const auto& circle = std::get<CircleShape>(shape);
    e = "<circle";
    e += twice;
    e += " cx=\"";
    appendNumber(e, circle.centre.x);
    e += "\" cy=\"";
    appendNumber(e, circle.centre.y);
    e += "\" r=\"";
    appendNumber(e, std::fabs(circle.radius));
    closing = "</circle>\n";
  }
  e += "\">";
  appendTitle(text);
  e += closing;
  writeElement();
}

void SvgWriter::writeArrowHead(const ArcShape& arc) {
  std::optional<ArrowHead> head = arrowHeadOf(
      arc, options_.arrows,
      {largestArrowPixels * pixelSize_, smallestArrowPixels * pixelSize_});
  if (!head) {
    return;
  }
  element_ = "<path class=\"arrow\" d=\"M ";
  appendPoint(head->tip);
  element_ += " L ";
  appendPoint(head->left);
  element_ += " L ";
  appendPoint(head->right);
  element_ += " Z\"/>\n";
  writeElement();
}

void SvgWriter::writeOpenEnd(Point at, std::string_view text) {
  std::string& e = element_;
  e = "<circle class=\"open-end\" cx=\"";
  appendNumber(e, at.x);
  e += "\" cy=\"";
  appendNumber(e, at.y);
  e += "\" r=\"";
  appendNumber(e, openEndRadiusPixels * pixelSize_);
  e += "\">";
  appendTitle(text);
  e += "</circle>\n";
  writeElement();
}
