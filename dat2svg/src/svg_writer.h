// Writes the picture of a DAT file's records as one standalone SVG
// document, record by record as they are read.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "arrow_head.h"
#include "geometry.h"
#include "record.h"

// The picture is this many pixels along its longer side; a browser opens
// it at that size and the render script screenshots it at that size.
constexpr double pictureLongSidePixels = 800;

struct PictureOptions {
  ArrowRule arrows = ArrowRule::fitting;
  bool moves = false;  // the head's way from each record to the next
};

// What the check found on a record, to be shown on it.
struct RecordMarks {
  bool drawnTwice = false;
  bool openStart = false;
  bool openEnd = false;
};

class SvgWriter {
 public:
  // Writes the document's head: the view fits bounds (the reach of every
  // record) with a margin; the title names the DAT file.
  SvgWriter(std::ostream& out, const Bounds& bounds, std::string_view title,
            PictureOptions options);

  // The record's element with its text as tooltip, then its arrowhead and
  // open ends; with moves, first the move from the previous record.
  void record(const Shape& shape, std::string_view text, RecordMarks marks);

  void finish();

  // Whether a picture can show the drawing so far, checked after each
  // record is taken into reach and before anything is drawn: every number
  // the picture writes for the record must be finite, and so must the
  // edges and sizes of the view that the reach gives.
  static bool canHold(const Bounds& reach, const Shape& shape);

 private:
  struct View {
    double left;
    double bottom;
    double width;
    double height;
  };

  static View viewOf(const Bounds& bounds);

  void writeHead(std::string_view title);
  void writeMove(Point to);
  void writeShape(const Shape& shape, std::string_view text, bool drawnTwice);
  void writeArrowHead(const ArcShape& arc);
  void writeOpenEnd(Point at, std::string_view text);
  void appendTitle(std::string_view text);
  void appendPoint(Point p);
  void writeElement();

  std::ostream& out_;
  PictureOptions options_;
  View view_;
  double pixelSize_;  // one pixel in drawing units
  std::optional<Point> lastEnd_;
  std::string element_;
};
