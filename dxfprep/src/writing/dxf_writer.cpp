#include "writing/dxf_writer.h"

#include <charconv>
#include <cstdio>

#include "base/angles.h"
#include "base/counts_in_words.h"
#include "output/dat_format.h"

namespace dxfprep {

std::string formatNumber(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string RecordCounts::text() const {
  return groupedNumber(lines) + " L, " + groupedNumber(arcs) + " A and " +
         groupedNumber(circles) + " C records";
}

DxfWriter::DxfWriter(std::ostream& out) : out_(out) {}

void DxfWriter::group(int code, const std::string& value) {
  char codeText[8];
  std::snprintf(codeText, sizeof codeText, "%3d", code);
  out_ << codeText << '\n' << value << '\n';
}

void DxfWriter::group(int code, double value) {
  group(code, formatNumber(value));
}

void DxfWriter::begin() {
  group(0, "SECTION");
  group(2, "HEADER");
  group(9, "$ACADVER");
  group(1, "AC1009");
  group(0, "ENDSEC");
  group(0, "SECTION");
  group(2, "ENTITIES");
}

void DxfWriter::end() {
  group(0, "ENDSEC");
  group(0, "EOF");
}

void DxfWriter::line(Vec2 start, Vec2 end) {
  group(0, "LINE");
  group(10, start.x);
  group(20, start.y);
  group(11, end.x);
  group(21, end.y);
  ++written_;
  ++records_.lines;
}

void DxfWriter::arc(Vec2 centre, double radius, double startDegrees,
                    double endDegrees) {
  group(0, "ARC");
  group(10, centre.x);
  group(20, centre.y);
  group(40, radius);
  // The converter turns an angle into its end point with its own value of
  // pi, whose error grows with the angle: each angle is written as the
  // same angle within half a turn of zero (exactly), where that error is
  // least (at radius 1480, 0.00008 at most instead of 0.00016 for angles
  // up to a turn, and more for angles beyond).
  group(50, nearestTurnDegrees(startDegrees));
  group(51, nearestTurnDegrees(endDegrees));
  ++written_;
  ++records_.arcs;
}

void DxfWriter::circle(Vec2 centre, double radius) {
  group(0, "CIRCLE");
  group(10, centre.x);
  group(20, centre.y);
  group(40, radius);
  ++written_;
  ++records_.circles;
}

void DxfWriter::countSegment(double bulge) {
  ++(segmentIsStraight(bulge) ? records_.lines : records_.arcs);
}

void DxfWriter::polyline(const std::vector<PolyVertex>& vertices, bool closed) {
  group(0, "POLYLINE");
  group(66, "1");
  group(70, closed ? "1" : "0");
  for (size_t i = 0; i < vertices.size(); ++i) {
    const PolyVertex& vertex = vertices[i];
    group(0, "VERTEX");
    group(10, vertex.point.x);
    group(20, vertex.point.y);
    if (vertex.bulge != 0) {
      group(42, vertex.bulge);
    }
    // Each vertex after the first ends a segment, shaped by the bulge of
    // the one before; a closed polyline's last bulge shapes its closing one.
    if (i > 0) {
      countSegment(vertices[i - 1].bulge);
    }
  }
  if (closed && !vertices.empty()) {
    countSegment(vertices.back().bulge);
  }
  group(0, "SEQEND");
  ++written_;
}

}  // namespace dxfprep
