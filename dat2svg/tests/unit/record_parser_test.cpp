// Record lines: which lines are records, what each field becomes, and the
// quick reading of short decimals against the library's conversion.
#include "record_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The problem text is compared only when numbers is empty; for a good line it is left as "".
struct LineCase {
  const char* line;
  std::vector<double> numbers;  // empty when the line is no record
  const char* problem;
};

// Flattens a shape into its fields in the order of the record, so that one vector comparison
// checks them all. The sizes differ, 4 for a line, 7 for an arc and 3 for a circle, so a shape of
// the wrong kind fails as well.
std::vector<double> numbersOf(const Shape& shape) {
  if (const auto* line = std::get_if<LineShape>(&shape)) {
    return {line->start.x, line->start.y, line->end.x, line->end.y};
  }
  if (const auto* arc = std::get_if<ArcShape>(&shape)) {
    return {arc->centre.x,
            arc->centre.y,
            arc->start.x,
            arc->start.y,
            arc->end.x,
            arc->end.y,
            arc->turn == Turn::clockwise ? 1.0 : 0.0};
  }
  // Anything that is neither line nor arc is taken for a circle here; std::get throws if the
  // variant holds another kind.
  const auto& circle = std::get<CircleShape>(shape);
  return {circle.centre.x, circle.centre.y, circle.radius};
}

// Rows in pairs mark the limits: 1e-400 underflows to 0 and is accepted, while 1e400 overflows and
// is refused; blanks and tabs around a field pass, but a carriage return does not. A comma at the
// end opens one more, empty field, so "1,2,3,4,5,6," has its 7 fields and the fault reported is
// the direction, not the count.
const LineCase lineCases[] = {
    {"L  1=    0.00000,    0.00000,   10.00000,   -2.50000",
     {0, 0, 10, -2.5},
     ""},
    {"A  2=    1.00000,    2.00000,    3.00000,    4.00000,    5.00000,    "
     "6.00000,S",
     {1, 2, 3, 4, 5, 6, 1},
     ""},
    {"A  2=1,2,3,4,5,6, N ", {1, 2, 3, 4, 5, 6, 0}, ""},
    {"C-32768=\t1.5 , -0.25,\t-3", {1.5, -0.25, -3}, ""},
    {"C  1=+5,.5,5.", {5, 0.5, 5}, ""},
    {"C  1=1e2,-2.5E-1,1234567890.12345", {100, -0.25, 1234567890.12345}, ""},
    {"C  1=1e-400,0,1", {0, 0, 1}, ""},
    {"", {}, "not an L, A or C record"},
    {"X  1=1,2,3", {}, "not an L, A or C record"},
    {"L  1 1,2,3,4", {}, "not an L, A or C record"},
    {"l  1=1,2,3,4", {}, "not an L, A or C record"},
    {"L 1x=1,2,3,4", {}, "the record number is not a whole number"},
    {"L=1,2,3,4", {}, "the record number is not a whole number"},
    {"L  -=1,2,3,4", {}, "the record number is not a whole number"},
    {"L  1=1,2,3", {}, "an L record has 4 fields, this line has 3"},
    {"C  1=1,2,3,4", {}, "a C record has 3 fields, this line has 4"},
    {"A  1=1,2,3,4,5,6,N,7", {}, "an A record has 7 fields, this line has 8"},
    {"A  1=1,2,3,4,5,6,W", {}, "the direction is neither N nor S"},
    {"A  1=1,2,3,4,5,6,", {}, "the direction is neither N nor S"},
    {"C  1=abc,0,1", {}, "field 1 is not a number"},
    {"C  1=0,,1", {}, "field 2 is not a number"},
    {"C  1=0,0,inf", {}, "field 3 is not a number"},
    {"C  1=0,0,-nan", {}, "field 3 is not a number"},
    {"C  1=0,0,1e400", {}, "field 3 is not a number"},
    {"C  1=0x10,0,1", {}, "field 1 is not a number"},
    {"C  1=+-5,0,1", {}, "field 1 is not a number"},
    {"C  1=--5,0,1", {}, "field 1 is not a number"},
    {"C  1=1.2.3,0,1", {}, "field 1 is not a number"},
    {"C  1=1 2,0,1", {}, "field 1 is not a number"},
    {"C  1=0,0,1\r", {}, "field 3 is not a number"},
};

TEST(RecordParser, LinesAndTheirFields) {
  for (const LineCase& c : lineCases) {
    SCOPED_TRACE(c.line);
    ParsedLine parsed = parseRecordLine(c.line);
    if (c.numbers.empty()) {
      EXPECT_FALSE(parsed.shape);
      EXPECT_EQ(parsed.problem, c.problem);
    } else {
      // An assertion that ends the test, because the next line dereferences the shape.
      ASSERT_TRUE(parsed.shape) << parsed.problem;
      EXPECT_EQ(numbersOf(*parsed.shape), c.numbers);
    }
  }
}

double libraryValue(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

// Puts the text in as a circle's centre x and reads it back, so the number passes through the
// whole line parser; the 0 and 1 only fill the record. A GoogleTest ASSERT cannot be used in a
// function that returns a value, so a refused text is recorded as a failure and 0 is returned.
double parsedValue(const std::string& text) {
  ParsedLine parsed = parseRecordLine("C  1=" + text + ",0,1");
  EXPECT_TRUE(parsed.shape) << text;
  return parsed.shape ? std::get<CircleShape>(*parsed.shape).centre.x : 0;
}

// Short decimals are read without the library; every one must come out as
// the library's correctly rounded value, bit for bit.
TEST(RecordParser, ShortDecimalsReadAsTheLibraryReadsThem) {
  // Picked around the limits of exact arithmetic: the digits of 9999999999.99999 form a 15-digit
  // integer that a double holds exactly, but those of 99999999999.99999 form 9999999999999999,
  // which is above 2^53 and would be rounded to 10^16. The others try signs, a missing digit
  // before or after the point, and many leading zeros.
  std::vector<std::string> texts = {"0",
                                    "-0.00000",
                                    "0.00001",
                                    "37.99999",
                                    "0.1",
                                    "123456.75000",
                                    "-98765.43210",
                                    "999999999.99999",
                                    "9999999999.99999",
                                    "99999999999.99999",
                                    "123456789012345",
                                    "1234567890123456",
                                    ".00000000000001",
                                    "5.",
                                    "-.5"};
  // The fixed seed lets a failing text come up again when the same build is run once more.
  std::mt19937_64 random(17);
  char buffer[64];
  for (int i = 0; i < 200000; ++i) {
    // From 0 to 7 decimals. The cast matters, as the * in the format below takes an int from the
    // variable arguments.
    int decimals = static_cast<int>(random() % 8);
    // At most 999999999, so a text has up to 9 digits before the point and 7 after it: 16 in all,
    // enough to go past what a double holds exactly.
    double magnitude = static_cast<double>(random() % 1000000000) /
                       static_cast<double>(1 + random() % 1000);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                  random() % 2 ? magnitude : -magnitude);
    texts.emplace_back(buffer);
  }
  for (const std::string& text : texts) {
    double parsed = parsedValue(text);
    double library = libraryValue(text);
    // Compared separately because -0.0 == 0.0 is true: without this line, "-0.00000" read as plain
    // zero would pass.
    ASSERT_EQ(std::signbit(parsed), std::signbit(library)) << text;
    ASSERT_EQ(parsed, library) << text;
  }
}

}  // namespace
