#include "output/record_fields.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 Uint128;

// The digits below are made for five decimals: as a pair and a triple, and
// from the five trailing zeros that 10^5 brings.
static_assert(realFieldDecimals == 5);
constexpr std::uint64_t decimalScale = 100000;  // 10 to the decimals

// "00" to "99", for writing two digits at a time.
constexpr char digitPairs[] =
    "000102030405060708091011121314151617181920212223242526272829"
    "303132333435363738394041424344454647484950515253545556575859"
    "606162636465666768697071727374757677787980818283848586878889"
    "90919293949596979899";

// Below this magnitude the scaled value fits 64 bits and is worked out
// here; above it the library's exact conversion takes over.
constexpr double integerArithmeticLimit = 1e13;

// Two digits of a number below 100 as the low bytes of a word.
std::uint64_t digitPair(std::uint32_t value) {
  std::uint16_t pair;
  std::memcpy(&pair, digitPairs + 2 * value, 2);
  return pair;
}

char* padLeft(char* out, const char* text, std::size_t length,
              std::size_t width) {
  if (length < width) {
    std::memset(out, ' ', width - length);
    out += width - length;
  }
  std::memcpy(out, text, length);
  return out + length;
}

// |value| times 10^5, rounded to nearest with ties to even, computed from
// the binary value exactly: mantissa * 2^exponent * 10^5 in 128 bits.
std::uint64_t scaledMagnitude(std::uint64_t bits) {
  constexpr int mantissaBits = 52;
  constexpr std::uint64_t fractionMask = (std::uint64_t{1} << mantissaBits) - 1;
  constexpr int exponentBias = 1075;
  int biasedExponent = static_cast<int>((bits >> mantissaBits) & 0x7ff);
  std::uint64_t mantissa = bits & fractionMask;
  int exponent = 1 - exponentBias;
  if (biasedExponent != 0) {
    mantissa |= std::uint64_t{1} << mantissaBits;
    exponent = biasedExponent - exponentBias;
  }
  if (mantissa == 0) {
    return 0;
  }
  Uint128 scaled = static_cast<Uint128>(mantissa) * decimalScale;
  if (exponent >= 0) {
    return static_cast<std::uint64_t>(scaled << exponent);
  }
  int shift = -exponent;
  // scaled is below 2^70, so a larger shift leaves less than one half.
  if (shift > 71) {
    return 0;
  }
  // One bit more than the result, for the rounding bit; whether anything
  // lies below it follows from the trailing zeros: 10^5 brings five.
  auto withRoundingBit = static_cast<std::uint64_t>(scaled >> (shift - 1));
  std::uint64_t quotient = withRoundingBit >> 1;
  bool roundingBit = (withRoundingBit & 1) != 0;
  bool belowRoundingBit = __builtin_ctzll(mantissa) + 5 < shift - 1;
  if (roundingBit && (belowRoundingBit || (quotient & 1) != 0)) {
    ++quotient;
  }
  return quotient;
}

// The integer part of `magnitude` (below 10^13) and its five decimals,
// rounded to nearest with ties to even, from the double's own arithmetic.
// Taking off the integer part is exact. The fraction times 10^5 is rounded
// once, but every halfway point n + 1/2 below 2^17 is itself a double, so
// the rounded product never passes one: it is on the side of the exact
// product, or exactly on the halfway point, and only then is the way the
// exact product rounds not known: false, and the exact way decides.
bool splitByDoubleArithmetic(double magnitude, std::uint64_t* integerPart,
                             unsigned* fraction) {
  auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(magnitude));
  double scaled = (magnitude - static_cast<double>(whole)) *
                  static_cast<double>(decimalScale);
  // Adding and taking off 2^52 rounds to an integer, ties to even.
  constexpr double roundingShift = 4503599627370496.0;
  double nearest = (scaled + roundingShift) - roundingShift;
  if (!(std::fabs(scaled - nearest) < 0.5)) {
    return false;
  }
  auto decimalsRounded = static_cast<unsigned>(nearest);
  bool carry = decimalsRounded == decimalScale;  // .999995 and up
  *integerPart = whole + carry;
  *fraction = carry ? 0 : decimalsRounded;
  return true;
}

// "%5d" of 0 to 999, and the three digits of 0 to 999, as the low bytes of
// words: a coordinate's field is made of table entries.
struct ShortFieldTables {
  std::uint64_t integerTexts[1000];
  std::uint32_t threeDigits[1000];
};

constexpr ShortFieldTables makeShortFieldTables() {
  ShortFieldTables tables{};
  for (unsigned n = 0; n < 1000; ++n) {
    unsigned digits[3] = {n / 100, n / 10 % 10, n % 10};
    std::uint64_t text = 0x2020202020;  // five blanks
    unsigned first = n >= 100 ? 0 : n >= 10 ? 1 : 2;
    for (unsigned i = first; i < 3; ++i) {
      text &= ~(std::uint64_t{0xff} << (8 * (2 + i)));
      text |= std::uint64_t{'0' + digits[i]} << (8 * (2 + i));
    }
    tables.integerTexts[n] = text;
    tables.threeDigits[n] =
        ('0' + digits[0]) | ('0' + digits[1]) << 8 | ('0' + digits[2]) << 16;
  }
  return tables;
}
constexpr ShortFieldTables shortFieldTables = makeShortFieldTables();

// The five characters before the point of a field of exactly 11: "%5d" of
// an integer part below 100000, below 10000 when negative, with its sign.
// Below 1000 it is one table entry, the minus sign put on the blank before
// its first digit; above, the thousands as a pair (a blank or the sign and
// a digit below ten) and the rest as a triple.
std::uint64_t integerText(unsigned integerPart, bool negative) {
  if (integerPart < 1000) {
    std::uint64_t text = shortFieldTables.integerTexts[integerPart];
    if (negative) {
      unsigned blanks = integerPart >= 100 ? 2 : integerPart >= 10 ? 3 : 4;
      text += std::uint64_t{'-' - ' '} << (8 * (blanks - 1));
    }
    return text;
  }
  unsigned thousands = integerPart / 1000;
  std::uint64_t head =
      thousands >= 10
          ? digitPair(thousands)
          : (negative ? '-' : ' ') | std::uint64_t{'0' + thousands} << 8;
  return head | std::uint64_t{shortFieldTables.threeDigits[integerPart % 1000]}
                    << 16;
}

// The field of a value whose integer part and sign fit 11 characters
// exactly: the integer part from integerText, the decimals as a pair and a
// triple.
char* writeShortRealField(char* out, unsigned integerPart, unsigned fraction,
                          bool negative) {
  std::uint64_t text = integerText(integerPart, negative);
  unsigned firstTwo = fraction / 1000;
  std::uint32_t lastThree = shortFieldTables.threeDigits[fraction % 1000];
  std::uint64_t pair = digitPair(firstTwo);
  std::uint64_t head = text | std::uint64_t{'.'} << 40 | pair << 48;
  auto tail = static_cast<std::uint32_t>(pair >> 8) | lastThree << 8;
  std::memcpy(out, &head, 8);
  std::memcpy(out + 7, &tail, 4);
  return out + realFieldWidth;
}

char* writeLargeRealField(char* out, double value) {
  char text[maxRealFieldChars + 8];
  std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                    realFieldDecimals);
  return padLeft(out, text, static_cast<std::size_t>(result.ptr - text),
                 realFieldWidth);
}

}  // namespace

char* writeRealField(char* out, double value) {
  if (!(value < integerArithmeticLimit && value > -integerArithmeticLimit)) {
    return writeLargeRealField(out, value);
  }
  auto bits = std::bit_cast<std::uint64_t>(value);
  std::uint64_t integerPart;
  unsigned fraction;
  if (!splitByDoubleArithmetic(std::fabs(value), &integerPart, &fraction)) {
    std::uint64_t scaled = scaledMagnitude(bits);
    integerPart = scaled / decimalScale;
    fraction = static_cast<unsigned>(scaled % decimalScale);
  }
  bool negative = (bits >> 63) != 0;
  if (integerPart < (negative ? 10000u : 100000u)) {
    return writeShortRealField(out, static_cast<unsigned>(integerPart),
                               fraction, negative);
  }

  // A longer field: as wide as its digits.
  std::size_t integerDigits = 1;
  for (std::uint64_t rest = integerPart; rest >= 10; rest /= 10) {
    ++integerDigits;
  }
  std::size_t width = negative + integerDigits + 1 + realFieldDecimals;

  // Right to left from the field's end, two digits at a time.
  char* end = out + width;
  char* p = end - 2;
  std::memcpy(p, digitPairs + 2 * (fraction % 100), 2);
  fraction /= 100;
  p -= 2;
  std::memcpy(p, digitPairs + 2 * (fraction % 100), 2);
  *--p = static_cast<char>('0' + fraction / 100);
  *--p = '.';
  while (integerPart >= 100) {
    p -= 2;
    std::memcpy(p, digitPairs + 2 * (integerPart % 100), 2);
    integerPart /= 100;
  }
  if (integerPart >= 10) {
    p -= 2;
    std::memcpy(p, digitPairs + 2 * integerPart, 2);
  } else {
    *--p = static_cast<char>('0' + integerPart);
  }
  if (negative) {
    *--p = '-';
  }
  return end;
}

char* writeNumberField(char* out, std::int16_t number) {
  // Record numbers run through every 16-bit value, so the digits are made
  // without branching on how many there are: five digits, the leading zeros
  // shifted out, the sign put in front, blanks in front of a short number.
  bool negative = number < 0;
  auto magnitude = static_cast<std::uint32_t>(negative ? -number : number);
  std::uint32_t hundreds = magnitude / 100;
  std::uint64_t text = std::uint64_t{'0' + hundreds / 100} |
                       digitPair(hundreds % 100) << 8 |
                       digitPair(magnitude % 100) << 24;
  unsigned digits = 1 + (magnitude >= 10) + (magnitude >= 100) +
                    (magnitude >= 1000) + (magnitude >= 10000);
  text >>= 8 * (5 - digits);
  if (negative) {
    text = text << 8 | '-';
  }
  unsigned length = digits + negative;
  unsigned padding = length < numberFieldWidth ? numberFieldWidth - length : 0;
  text = text << (8 * padding) | (0x202020u >> (8 * (3 - padding)));
  std::memcpy(out, &text, 8);
  return out + length + padding;
}
