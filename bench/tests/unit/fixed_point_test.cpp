/*
 * Checks the number formatters against fixed texts. Each one writes into the caller's array and
 * returns a length, from which the tests build the string, so no closing null is needed.
 */
#include "fixed_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct MicrosCase {
  std::int64_t micros;
  const char* text;
};

// The least 64-bit value is among the cases because its magnitude does not fit the signed type:
// plain negation would overflow.
TEST(FixedPoint, WritesMillionthsWithSixDecimals) {
  const MicrosCase cases[] = {
      {0, "0.000000"},
      {1, "0.000001"},
      {-1, "-0.000001"},
      {-500'000, "-0.500000"},
      {123'456'789, "123.456789"},
      {1'189'000'000, "1189.000000"},
      {-10'000'010, "-10.000010"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854.775808"},
  };
  for (const MicrosCase& c : cases) {
    char out[maxMicrosText];
    EXPECT_EQ(std::string(out, formatMicros(c.micros, out)), c.text)
        << c.micros;
  }
}

struct JustifiedCase {
  std::uint64_t value;
  std::size_t width;
  const char* text;
};

// The width is a minimum: 1001 in a width of 3 keeps its four digits, and a width of 0 adds no
// padding.
TEST(FixedPoint, RightJustifiesWholeNumbersAndNeverCutsThem) {
  const JustifiedCase cases[] = {
      {0, 3, "  0"},     {10, 3, " 10"},   {999, 3, "999"},
      {1001, 3, "1001"}, {1, 6, "     1"}, {7, 0, "7"},
  };
  for (const JustifiedCase& c : cases) {
    char out[32];
    EXPECT_EQ(std::string(out, formatRightJustified(c.value, c.width, out)),
              c.text);
  }
}

// The largest value needs 16 digits, fewer than the 21 characters of the longest micros text, so
// the same buffer size serves.
TEST(FixedPoint, WritesHandlesInUpperCaseHexadecimal) {
  char out[maxMicrosText];
  EXPECT_EQ(std::string(out, formatHex(0, out)), "0");
  EXPECT_EQ(std::string(out, formatHex(0x2F, out)), "2F");
  EXPECT_EQ(std::string(out, formatHex(0xFFFFFFFFFFFFFFFFULL, out)),
            "FFFFFFFFFFFFFFFF");
}

}  // namespace
