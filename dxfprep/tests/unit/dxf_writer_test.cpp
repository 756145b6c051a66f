#include "writing/dxf_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dxfprep::DxfWriter;
using dxfprep::formatNumber;
using dxfprep::PolyVertex;
using dxfprep::Vec2;

// The writer's text made the plain way: each code printed in three
// columns, each number formatted into a string of its own.
void plainGroup(std::string& text, int code, const std::string& value) {
  char codeText[8];
  std::snprintf(codeText, sizeof codeText, "%3d", code);
  text += codeText;
  text += '\n';
  text += value;
  text += '\n';
}

// Doubles of every magnitude and many digits: random bit patterns (but
// those that are not finite, which never reach the writer), and the values
// drawings hold most, short decimals and their neighbours.
std::vector<double> manyValues(size_t count) {
  std::mt19937_64 random(30);
  std::vector<double> values{0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             1e-300,
                             5e-324,
                             1.7976931348623157e308,
                             123456789012345678.0,
                             -2.5e-7};
  while (values.size() < count) {
    double bits = std::bit_cast<double>(random());
    if (std::isfinite(bits)) {
      values.push_back(bits);
    }
    double decimal = static_cast<double>(random() % 2000000) / 1000 - 1000;
    values.push_back(decimal);
    values.push_back(std::nextafter(decimal, 1e9));
  }
  return values;
}

// Enough values to fill the writer's buffer many times over, so that every
// way a group can meet the buffer's end is met.
TEST(DxfWriter, WritesEveryNumberAsTheStringFormatterDoes) {
  std::vector<double> values = manyValues(300000);
  std::ostringstream out;
  DxfWriter writer(out);
  std::string expected;
  writer.begin();
  for (const auto& [code, keyword] : {std::pair{0, "SECTION"},
                                      {2, "HEADER"},
                                      {9, "$ACADVER"},
                                      {1, "AC1009"},
                                      {0, "ENDSEC"},
                                      {0, "SECTION"},
                                      {2, "ENTITIES"}}) {
    plainGroup(expected, code, keyword);
  }
  for (size_t i = 0; i + 4 <= values.size(); i += 4) {
    writer.line({values[i], values[i + 1]}, {values[i + 2], values[i + 3]});
    plainGroup(expected, 0, "LINE");
    plainGroup(expected, 10, formatNumber(values[i]));
    plainGroup(expected, 20, formatNumber(values[i + 1]));
    plainGroup(expected, 11, formatNumber(values[i + 2]));
    plainGroup(expected, 21, formatNumber(values[i + 3]));
  }
  std::vector<PolyVertex> vertices;
  for (size_t i = 0; i + 3 <= values.size(); i += 3) {
    vertices.push_back({{values[i], values[i + 1]}, values[i + 2]});
  }
  writer.polyline(vertices, true);
  plainGroup(expected, 0, "POLYLINE");
  plainGroup(expected, 66, "1");
  plainGroup(expected, 70, "1");
  for (const PolyVertex& vertex : vertices) {
    plainGroup(expected, 0, "VERTEX");
    plainGroup(expected, 10, formatNumber(vertex.point.x));
    plainGroup(expected, 20, formatNumber(vertex.point.y));
    if (vertex.bulge != 0) {
      plainGroup(expected, 42, formatNumber(vertex.bulge));
    }
  }
  plainGroup(expected, 0, "SEQEND");
  writer.circle({values[0], values[1]}, values[2]);
  plainGroup(expected, 0, "CIRCLE");
  plainGroup(expected, 10, formatNumber(values[0]));
  plainGroup(expected, 20, formatNumber(values[1]));
  plainGroup(expected, 40, formatNumber(values[2]));
  writer.end();
  plainGroup(expected, 0, "ENDSEC");
  plainGroup(expected, 0, "EOF");
  ASSERT_GT(expected.size(), 100u * 64 * 1024);
  // Compared in pieces, so that a difference is shown where it is.
  const std::string written = out.str();
  ASSERT_EQ(written.size(), expected.size());
  constexpr size_t piece = 4096;
  for (size_t at = 0; at < expected.size(); at += piece) {
    ASSERT_EQ(written.substr(at, piece), expected.substr(at, piece))
        << "at byte " << at;
  }
}

// Nothing reaches the stream before the writer hands it over, and all of it
// once end() has been called.
TEST(DxfWriter, EndHandsOverWhatIsBuffered) {
  std::ostringstream out;
  DxfWriter writer(out);
  writer.begin();
  writer.circle({1.5, -2}, 0.25);
  writer.end();
  EXPECT_EQ(out.str(),
            "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"
            "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
            "  0\nCIRCLE\n 10\n1.5\n 20\n-2\n 40\n0.25\n"
            "  0\nENDSEC\n  0\nEOF\n");
}

}  // namespace
