#include "writing/dxf_writer.h"

#include <array>
#include <charconv>
#include <cstring>

#include "base/angles.h"
#include "base/counts_in_words.h"
#include "output/dat_format.h"

namespace dxfprep {
namespace {

constexpr size_t bufferBytes = 64 * 1024;
// A group code line: the code right-justified in three columns, and its
// line feed.
constexpr size_t codeLineBytes = 4;
// The longest value line: the shortest text of a double is at most 24
// characters; the keywords written are shorter still.
constexpr size_t longestValue = 32;
constexpr size_t longestGroup = codeLineBytes + longestValue + 1;
constexpr int codesInTable = 100;

// The code lines of the codes 0 to 99, made once.
constexpr std::array<std::array<char, codeLineBytes>, codesInTable>
codeLines() {
  std::array<std::array<char, codeLineBytes>, codesInTable> lines{};
  for (int code = 0; code < codesInTable; ++code) {
    lines[code] = {' ', code >= 10 ? static_cast<char>('0' + code / 10) : ' ',
                   static_cast<char>('0' + code % 10), '\n'};
  }
  return lines;
}
constexpr auto codeLineTable = codeLines();

}  // namespace

std::string formatNumber(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string RecordCounts::text() const {
  return groupedNumber(lines) + " L, " + groupedNumber(arcs) + " A and " +
         groupedNumber(circles) + " C records";
}

DxfWriter::DxfWriter(std::ostream& out) : out_(out), buffer_(bufferBytes) {}

char* DxfWriter::room() {
  if (buffer_.size() - used_ < longestGroup) {
    flush();
  }
  return buffer_.data() + used_;
}

void DxfWriter::flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

// Every code written is below 100; the value is one of the writer's own
// keywords or flags.
void DxfWriter::group(int code, std::string_view value) {
  char* at = room();
  std::memcpy(at, codeLineTable[static_cast<size_t>(code)].data(),
              codeLineBytes);
  at += codeLineBytes;
  std::memcpy(at, value.data(), value.size());
  at += value.size();
  *at++ = '\n';
  used_ = static_cast<size_t>(at - buffer_.data());
}

// The shortest text that reads back as the same double, as formatNumber
// makes it, straight into the buffer.
void DxfWriter::group(int code, double value) {
  char* at = room();
  std::memcpy(at, codeLineTable[static_cast<size_t>(code)].data(),
              codeLineBytes);
  at += codeLineBytes;
  at = std::to_chars(at, at + longestValue, value).ptr;
  *at++ = '\n';
  used_ = static_cast<size_t>(at - buffer_.data());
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
  flush();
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
