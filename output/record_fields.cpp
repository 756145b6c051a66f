#include "output/record_fields.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int realFieldWidth = 11;
constexpr int numberFieldWidth = 3;
constexpr int decimals = 5;
constexpr std::uint64_t decimalScale = 100000;  // 10 to the decimals

// Below this magnitude the scaled value fits 64 bits and is worked out
// here; above it the library's exact conversion takes over.
constexpr double integerArithmeticLimit = 1e13;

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
  Uint128 scaled = static_cast<Uint128>(mantissa) * decimalScale;
  if (exponent >= 0) {
    return static_cast<std::uint64_t>(scaled << exponent);
  }
  int shift = -exponent;
  // scaled is below 2^70, so a larger shift leaves less than one half.
  if (shift > 71) {
    return 0;
  }
  std::uint64_t quotient = static_cast<std::uint64_t>(scaled >> shift);
  Uint128 remainder = scaled - (static_cast<Uint128>(quotient) << shift);
  Uint128 half = static_cast<Uint128>(1) << (shift - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) {
    ++quotient;
  }
  return quotient;
}

char* writeLargeRealField(char* out, double value) {
  char text[maxRealFieldChars + 8];
  std::to_chars_result result = std::to_chars(
      text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return padLeft(out, text, static_cast<std::size_t>(result.ptr - text),
                 realFieldWidth);
}

}  // namespace

char* writeRealField(char* out, double value) {
  if (!(value < integerArithmeticLimit && value > -integerArithmeticLimit)) {
    return writeLargeRealField(out, value);
  }
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  std::uint64_t scaled = scaledMagnitude(bits);
  std::uint64_t integerPart = scaled / decimalScale;
  std::uint64_t fraction = scaled % decimalScale;

  // Right to left into a scratch of the widest text this path makes.
  char text[24];
  char* end = text + sizeof text;
  char* start = end;
  for (int i = 0; i < decimals; ++i) {
    *--start = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--start = '.';
  do {
    *--start = static_cast<char>('0' + integerPart % 10);
    integerPart /= 10;
  } while (integerPart != 0);
  if ((bits >> 63) != 0) {
    *--start = '-';
  }
  return padLeft(out, start, static_cast<std::size_t>(end - start),
                 realFieldWidth);
}

char* writeNumberField(char* out, std::int16_t number) {
  char text[8];
  std::to_chars_result result = std::to_chars(text, text + sizeof text, number);
  return padLeft(out, text, static_cast<std::size_t>(result.ptr - text),
                 numberFieldWidth);
}
