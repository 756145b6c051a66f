// The conversion of value-line text to a real. Only the plain decimal form is
// taken; the correctly rounded conversion sees nothing else.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "driver/converter_state.h"
#include "driver/white_space.h"
#include "translators/group_value.h"
#include "translators/powers_of_ten.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// An exponent far beyond any double's range is held at this size; the
// result is the same.
constexpr int exponentClamp = 100000;

constexpr std::uint64_t maxExactMantissa = std::uint64_t{1} << 53;

struct DecimalNumber {
  const char* digitsStart;
  const char* digitsEnd;   // the mantissa: digits and at most one point
  std::uint64_t mantissa;  // the digits as an integer
  bool mantissaExact;      // false once a digit did not fit
  int digitCount;
  int integerDigits;     // digits before the point, leading zeros included
  int firstSignificant;  // index among the digits; digitCount if all zero
  int fractionDigits;
  int exponent;
};

// The exponent after its letter; a letter and a sign with no digit after
// them count as an exponent of 0.
int parseExponent(const char* p) {
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') {
    ++p;
  }
  int exponent = 0;
  for (; isDigit(*p); ++p) {
    if (exponent < exponentClamp) {
      exponent = exponent * 10 + (*p - '0');
    }
  }
  return negative ? -exponent : exponent;
}

// Reads the mantissa and the exponent; false when the mantissa has no digit.
bool parseDecimal(const char* p, DecimalNumber* number) {
  *number = DecimalNumber{p, p, 0, true, 0, 0, -1, 0, 0};
  bool seenPoint = false;
  for (;; ++p) {
    if (*p == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (!isDigit(*p)) {
      break;
    }
    auto digit = static_cast<std::uint64_t>(*p - '0');
    if (digit != 0 && number->firstSignificant < 0) {
      number->firstSignificant = number->digitCount;
    }
    ++number->digitCount;
    if (seenPoint) {
      ++number->fractionDigits;
    } else {
      ++number->integerDigits;
    }
    if (number->mantissa < maxExactMantissa) {
      number->mantissa = number->mantissa * 10 + digit;
    } else {
      number->mantissaExact = false;
    }
  }
  number->digitsEnd = p;
  if (number->firstSignificant < 0) {
    number->firstSignificant = number->digitCount;
  }
  if (*p == 'e' || *p == 'E') {
    number->exponent = parseExponent(p + 1);
  }
  return number->digitCount > 0;
}

// The magnitude of a number that no double holds: too large or too small.
double outOfRange(const DecimalNumber& number) {
  int order =
      number.integerDigits - 1 - number.firstSignificant + number.exponent;
  return order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double convertMagnitude(const DecimalNumber& number) {
  if (number.firstSignificant == number.digitCount) {
    return 0.0;
  }
  // Both factors exact, so the one operation rounds correctly.
  int power = number.exponent - number.fractionDigits;
  if (number.mantissaExact && number.mantissa <= maxExactMantissa &&
      power >= -maxExactPower && power <= maxExactPower) {
    auto mantissa = static_cast<double>(number.mantissa);
    return power < 0 ? mantissa / exactPowersOfTen[-power]
                     : mantissa * exactPowersOfTen[power];
  }
  // A line is short, so its digits and the held exponent fit here; the
  // bound only keeps a longer text from running past the copy.
  char text[lineBufferChars + 16];
  auto length =
      std::min(static_cast<std::size_t>(number.digitsEnd - number.digitsStart),
               lineBufferChars);
  std::memcpy(text, number.digitsStart, length);
  text[length] = 'e';
  char* end =
      std::to_chars(text + length + 1, text + sizeof text, number.exponent).ptr;
  double value = 0.0;
  std::from_chars_result result = std::from_chars(text, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    return outOfRange(number);
  }
  return value;
}

}  // namespace

double parseDxfReal(const char* text) {
  const char* p = text;
  while (isWhiteSpace(*p)) {
    ++p;
  }
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') {
    ++p;
  }
  DecimalNumber number;
  double magnitude = parseDecimal(p, &number) ? convertMagnitude(number) : 0.0;
  return negative ? -magnitude : magnitude;
}
