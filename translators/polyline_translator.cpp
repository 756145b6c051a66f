#include <cstdint>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/line_search.h"
#include "driver/white_space.h"
#include "output/dat_format.h"
#include "output/dat_writer.h"
#include "translators/group_value.h"
#include "translators/reals.h"
#include "translators/translators.h"

namespace {

constexpr LineText vertexLine{"VERTEX\n"};
constexpr LineText groupBulge{" 42\n"};

// What the outline's main loop looks for, in this order.
constexpr LineText outlineLines[] = {"SEQEND\n", " 70\n", vertexLine};
constexpr int outlineEnd = 0;
constexpr int outlineFlags = 1;
constexpr int outlineVertex = 2;

// A vertex's bulge is searched no further than the "  0" line that ends it.
constexpr LineText bulgeSearchLines[] = {"  0\n", groupBulge};
constexpr int bulgeSearchEnd = 0;

struct Vertex {
  double x;
  double y;
  double bulge;
};

// Group 70 holds a 16-bit integer: only the low 16 bits of the decimal
// value count, however many digits it has, so the digits are accumulated
// modulo 2^16.
bool flagsCloseOutline(const char* text) {
  while (isWhiteSpace(*text)) {
    ++text;
  }
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') {
    ++text;
  }
  std::uint16_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = static_cast<std::uint16_t>(value * 10u +
                                       static_cast<unsigned>(*text - '0'));
  }
  if (negative) {
    value = static_cast<std::uint16_t>(0u - value);
  }
  return value != 0;
}

// Searches the vertex's bulge from its y value line on, never past the
// "  0" line that ends the vertex. False when the input ends first.
bool findBulgeValue(double* bulge) {
  if (!lineEquals(groupBulge)) {
    int found = readUntilOneOf(bulgeSearchLines);
    if (found < 0) {
      return false;
    }
    if (found == bulgeSearchEnd) {
      *bulge = 0.0;  // the main loop's next read yields the next entity
      return true;
    }
  }
  return readValueLine(bulge);
}

// Reads x, y and bulge of the vertex whose "VERTEX" line is current. False
// when the input ends before the vertex is complete.
bool readVertex(Vertex* vertex) {
  return findGroupValue(groupX, &vertex->x) &&
         findGroupValue(groupY, &vertex->y) && findBulgeValue(&vertex->bulge);
}

// The centre lies on the chord's perpendicular bisector, g chord lengths
// from its midpoint, with g = (1 - b^2) / 4b. Each coordinate is formed in
// extended precision, so a huge bulge does not overflow in b^2.
void bulgeArcCentre(double b, const Vertex& from, const Vertex& to, double* cx,
                    double* cy) {
  long double bulge = extended(b);
  long double g = extended(storeReal((1.0L - bulge * bulge) * 0.25L / bulge));
  long double x1 = extended(from.x);
  long double y1 = extended(from.y);
  long double x2 = extended(to.x);
  long double y2 = extended(to.y);
  *cx = storeReal((x1 + x2) / 2 + g * (y1 - y2));
  *cy = storeReal((y1 + y2) / 2 + g * (x2 - x1));
}

// The bulge of the segment's start vertex shapes it.
void writeSegment(const Vertex& from, const Vertex& to) {
  double b = from.bulge;
  if (segmentIsStraight(b)) {
    writeLineRecord(from.x, from.y, to.x, to.y);
    return;
  }
  double cx;
  double cy;
  bulgeArcCentre(b, from, to, &cx, &cy);
  writeArcRecord(cx, cy, from.x, from.y, to.x, to.y, segmentDirection(b));
}

}  // namespace

// Only the first and the previous vertex are kept. Input that ends before
// SEQEND keeps the segments whose end vertex was read whole, and gets no
// closing segment: the outline was never finished.
void translatePolyline() {
  bool closed = false;
  bool haveFirst = false;
  Vertex first{};
  Vertex previous{};
  for (;;) {
    int found = readUntilOneOf(outlineLines);
    if (found < 0) {
      return;
    }
    if (found == outlineEnd) {
      break;
    }
    if (found == outlineFlags) {
      if (!readDxfLine()) {
        return;
      }
      closed = flagsCloseOutline(state.currentLine);
      // The value line of group 70 is tested for VERTEX too.
    }
    if (found == outlineVertex || lineEquals(vertexLine)) {
      Vertex vertex;
      if (!readVertex(&vertex)) {
        return;
      }
      if (haveFirst) {
        writeSegment(previous, vertex);
      } else {
        first = vertex;
        haveFirst = true;
      }
      previous = vertex;
      if (state.dxfAtEnd) {
        return;
      }
    }
  }
  // A closed outline without any vertex has nothing to close to.
  if (closed && haveFirst) {
    writeSegment(previous, first);
  }
}
