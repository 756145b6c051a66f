#include "output/record_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string realField(double value) {
  char text[maxRealFieldChars + 16];
  return std::string(text, writeRealField(text, value));
}

std::string standardField(double value) {
  char text[maxRealFieldChars + 16];
  int length = std::snprintf(text, sizeof text, "%11.5f", value);
  return std::string(text, static_cast<std::size_t>(length));
}

TEST(RecordFields, RealFieldRules) {
  struct Row {
    double value;
    const char* text;
  };
  const Row rows[] = {
      {0.0, "    0.00000"},
      {-0.0, "   -0.00000"},
      {-0.000001, "   -0.00000"},
      {0.015625, "    0.01562"},  // halfway: to the even last digit
      {0.046875, "    0.04688"},
      {0.109375, "    0.10938"},
      {0.140625, "    0.14062"},
      {2.5, "    2.50000"},
      {-2.5, "   -2.50000"},
      {3.125, "    3.12500"},
      {0.000005, "    0.00001"},  // just above half in binary
      {99999.999995, "100000.00000"},
      {0.999996, "    1.00000"},  // the decimals carry into the integer
      {-9999.999996, "-10000.00000"},
      {123456.789, "123456.78900"},  // wider than the field, never cut
      {-1234.5, "-1234.50000"},
      {1e13, "10000000000000.00000"},
      {-1e15, "-1000000000000000.00000"},
      {4.9406564584124654e-324, "    0.00000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(realField(row.value), row.text);
  }
}

TEST(RecordFields, RealFieldOfTheLargestDouble) {
  double largest = std::numeric_limits<double>::max();
  std::string text = realField(largest);
  EXPECT_EQ(text.size(), 309u + 6u);
  EXPECT_EQ(text.substr(0, 8), "17976931");
  EXPECT_EQ(text.substr(text.size() - 6), ".00000");
}

// Every byte must equal the standard conversion: random bit patterns, the
// values where rounding turns (k / 2^n, halfway between two outputs), values
// around powers of ten and at the switch to the wide path, subnormals.
TEST(RecordFields, RealFieldEqualsStandardConversion) {
  std::mt19937_64 random(20261222);
  auto expectSame = [](double value) {
    ASSERT_EQ(realField(value), standardField(value))
        << "value " << std::hexfloat << value;
  };
  for (int i = 0; i < 1000000; ++i) {
    double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) {
      expectSame(value);
    }
  }
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 500000; ++i) {
    double scale = std::pow(10.0, static_cast<double>(i % 30) - 10.0);
    expectSame(unit(random) * scale);
  }
  for (int n = 6; n <= 30; ++n) {
    for (int k = 1; k < 20000; k += 2) {
      double value = std::ldexp(static_cast<double>(k), -n);
      expectSame(value);
      expectSame(-value);
      expectSame(value + 1e6);
    }
  }
  for (int e = -320; e <= 308; ++e) {
    double power = std::pow(10.0, e);
    for (double value :
         {power, std::nextafter(power, 0.0),
          std::nextafter(power, std::numeric_limits<double>::infinity()),
          -power}) {
      expectSame(value);
    }
  }
  for (int fraction = 0; fraction < 100000; ++fraction) {
    expectSame(7.0 + fraction / 100000.0);
    expectSame(-(fraction / 100000.0));
  }
  // Coordinates as exporters write them, six decimals: the last one 5 puts
  // the value next to halfway, where its binary value decides.
  for (int i = 0; i < 300000; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f",
                  static_cast<double>(
                      static_cast<std::int64_t>(random() % 2000000000000) -
                      1000000000000) /
                      1e6);
    text[std::strlen(text) - 1] =
        static_cast<char>('0' + (i % 2 == 0 ? 5 : random() % 10));
    double value = std::strtod(text, nullptr);
    expectSame(value);
    expectSame(std::nextafter(value, 0.0));
    expectSame(std::nextafter(value, 1e300));
  }
  // Every integer part that a field of 11 characters holds, and the next
  // ones, with fractions that round down, up and over into the next whole.
  for (int whole = 0; whole < 120000; ++whole) {
    for (double fraction :
         {0.0, 0.000004, 0.123455, 0.99999, 0.999995, 0.9999951}) {
      expectSame(whole + fraction);
      expectSame(-(whole + fraction));
    }
  }
  for (double value = 9.9e12; value < 1.01e13; value += 1234567.890625) {
    expectSame(value);
  }
  for (std::uint64_t bits = 1; bits < (std::uint64_t{1} << 52); bits *= 3) {
    expectSame(std::bit_cast<double>(bits));
  }
}

TEST(RecordFields, NumberField) {
  struct Row {
    std::int16_t number;
    const char* text;
  };
  const Row rows[] = {{1, "  1"},        {12, " 12"},      {999, "999"},
                      {1000, "1000"},    {32767, "32767"}, {-1, " -1"},
                      {-32768, "-32768"}};
  for (const Row& row : rows) {
    char text[16];
    EXPECT_EQ(std::string(text, writeNumberField(text, row.number)), row.text);
  }
  for (int number = -32768; number <= 32767; ++number) {
    char text[16];
    char expected[16];
    std::snprintf(expected, sizeof expected, "%3d", number);
    ASSERT_EQ(std::string(text, writeNumberField(
                                    text, static_cast<std::int16_t>(number))),
              expected);
  }
}

}  // namespace
