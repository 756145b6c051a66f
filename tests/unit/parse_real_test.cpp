/*
 * Checks the conversion of value lines to double, bit for bit. parseDxfReal is held first against
 * a table of odd and extreme texts, then against strtod on random numbers. It then serves as the
 * reference for readValueLine, which reads a line through the reader and converts it in one step.
 * Random tests use fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "translators/group_value.h"
#include "unit/converter_fixture.h"

namespace {

struct Row {
  const char* text;
  double value;
};

// Comparing bit patterns tells -0.0 from 0.0, which == takes as equal, and shows a difference in
// the last bit that printed values may hide.
void expectIdentical(double actual, double expected) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(actual),
            std::bit_cast<std::uint64_t>(expected))
      << actual << " vs " << expected;
}

// Leading white space is skipped and the longest plain decimal number at the start counts; what
// follows is ignored. In "2.5e-x" the exponent has no digits, so the result is 2.5. A text without
// digits gives zero, but a minus sign still counts, so "-nan" gives -0.0.
TEST(ParseDxfReal, ValueLines) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {"  12.5\n", 12.5},
      {"-.5\n", -0.5},
      {"5.\n", 5.0},
      {"1.5E+02\n", 150.0},
      {"1.5e-1\n", 0.15},
      {"1.2.3\n", 1.2},
      {"12abc\n", 12.0},
      {"abc\n", 0.0},
      {"\n", 0.0},
      {"   \n", 0.0},
      {"-\n", -0.0},
      {"-0\n", -0.0},
      {"-0.0\n", -0.0},
      {"+7\n", 7.0},
      {"\t\v\f\r 3\n", 3.0},
      {".\n", 0.0},
      {"-.\n", -0.0},
      {"+\n", 0.0},
      {"1E\n", 1.0},
      {"1e+\n", 1.0},
      {"2.5e-x\n", 2.5},
      {"1e0000000000000000000000003\n", 1000.0},
      // Forms outside the plain decimal one.
      {"0x10\n", 0.0},
      {"INF\n", 0.0},
      {"inf\n", 0.0},
      {"infinity\n", 0.0},
      {"-nan\n", -0.0},
      {"NAN\n", 0.0},
      {"1,000.5\n", 1.0},
      // Rounding to nearest, ties to even, beyond the exact fast cases.
      {"9007199254740993\n", 9007199254740992.0},
      {"9007199254740995\n", 9007199254740996.0},
      {"0.1\n", 0.1},
      {"123.456789\n", 123.456789},
      {"123456789012345678901234567890\n", 1.2345678901234568e29},
      {"2.2250738585072011e-308\n", 2.2250738585072011e-308},
      // Beyond the range: infinity when too large, zero when too small.
      {"1e400\n", infinity},
      {"-1e400\n", -infinity},
      {"1e99999999999999\n", infinity},
      {"0.00001e-320\n", 0.0},
      {"-1e-400\n", -0.0},
      {"4.9406564584124654e-324\n", 4.9406564584124654e-324},
      {"0e99999\n", 0.0},
      {"17976931348623159e292\n", infinity},
      {"1797693134862315807e290\n", std::numeric_limits<double>::max()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    expectIdentical(parseDxfReal(row.text), row.value);
  }
}

// Written the way exporters write coordinates, the fast exact path and the
// general conversion must both agree with the correctly rounded strtod.
TEST(ParseDxfReal, AgreesWithCorrectRounding) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    // Random bits reach the whole range of exponents, including very small values, which evenly
    // spread numbers would hardly touch.
    double value = std::bit_cast<double>(random());
    // Infinities and NaN print as words, which strtod accepts and parseDxfReal reads as zero, so
    // they cannot be compared here.
    if (!std::isfinite(value)) {
      continue;
    }
    char text[64];
    // 1 to 20 significant digits. 17 are enough to identify a double, so the longer texts carry
    // digits beyond its precision.
    int digits = 1 + static_cast<int>(random() % 20);
    std::snprintf(text, sizeof text, "%.*g\n", digits, value);
    expectIdentical(parseDxfReal(text), std::strtod(text, nullptr));
    // Coordinates from -1000000 to 999999.999 in steps of a thousandth, printed with six decimals.
    // A draw of 1234567 becomes 1234.567 - 1000000 and prints as -998765.433000.
    std::snprintf(
        text, sizeof text, "%.6f\n",
        static_cast<double>(static_cast<std::int64_t>(random() % 2000000000)) /
                1000.0 -
            1e6);
    expectIdentical(parseDxfReal(text), std::strtod(text, nullptr));
  }
}

TEST(ParseDxfReal, MantissaOfAHundredDigits) {
  // A hundred digits are far more than a 64-bit integer can hold, so the mantissa cannot simply be
  // gathered in one.
  std::string text = "0." + std::string(100, '3') + "\n";
  expectIdentical(parseDxfReal(text.c_str()),
                  std::strtod(text.c_str(), nullptr));
}

// A value line as the reader leaves it, converted by the lookups' own
// conversion, must give what the general conversion gives for its text. Each
// value line follows a line of digits, so that digits left in the buffer by
// a longer line would show.
class ValueLine : public ConverterTest {};

// A count of 0 gives an empty string, which lets the texts below lack the digits before or after
// the point.
std::string randomDigits(std::mt19937_64& random, std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) {
    digits += static_cast<char>('0' + random() % 10);
  }
  return digits;
}

TEST_F(ValueLine, AgreesWithTheGeneralConversion) {
  // Several of these have seven, eight or nine digits on one side of the point or the other. The
  // text with a NUL byte needs its explicit length, and the last one gives an empty value line.
  std::vector<std::string> texts = {"123.456789",
                                    "-0.000000",
                                    "-",
                                    ".",
                                    "-.",
                                    "5.",
                                    "-.5",
                                    "0",
                                    "-0",
                                    "12345678.12345678",
                                    "123456789.1234567",
                                    "12345678.123456789",
                                    "1234567.12345678",
                                    "1.5e3",
                                    "1.5E3",
                                    "2.e",
                                    "7x",
                                    "1.2.3",
                                    "0x10",
                                    " 12.5",
                                    "+7",
                                    "12345678901234.5",
                                    "1234567890123.45",
                                    std::string("7\0 9", 4),
                                    "9\xb0",
                                    "-\xb0",
                                    "99999999.99999999",
                                    "1.0000000000000000",
                                    ""};
  std::mt19937_64 random(11);
  // The NUL entry means that nothing is appended. The elements are single bytes, so sizeof also
  // gives their number.
  const char ends[] = {'\0', 'e', 'E', '.', 'x', ' ', '-', '+'};
  for (int i = 0; i < 100000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    text += randomDigits(random, random() % 11);
    if (random() % 8 != 0) {
      text += ".";
      text += randomDigits(random, random() % 11);
    }
    char end = ends[random() % sizeof ends];
    if (end != '\0') {
      text += end;
    }
    texts.push_back(text);
  }
  std::string dxf;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The line of sevens grows from 1 to 40 digits and starts over, so the value line follows both
    // shorter and longer lines.
    dxf += std::string(1 + i % 40, '7') + "\r\n" + texts[i] + "\r\n";
  }
  openDxfText(dxf);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Takes the line of sevens, so that readValueLine reads the text itself. The two reads per
    // text must stay paired, or later texts would be compared with the wrong lines.
    readDxfLine();
    double value;
    ASSERT_TRUE(readValueLine(&value));
    // Makes sure the expected line was converted, with its carriage return dropped. Comparing by
    // length covers the text with a NUL byte as well.
    ASSERT_EQ(std::string(state.currentLine, state.currentLineLength),
              text + "\n");
    expectIdentical(value, parseDxfReal(state.currentLine));
  }
}

}  // namespace
