// The conversion of the value line a lookup has just read. Nearly every one
// is a plain decimal such as "-123.456789" lying in the first 16 bytes of
// currentLine; those are converted here without a loop over the digits, so
// that how many digits a number has costs no mispredicted branch. Anything
// else goes to the general conversion.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "translators/group_value.h"
#include "translators/reals.h"

namespace {

constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr std::uint64_t integerPowersOfTen[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The value of the `count` digits (0 to 8) at `digits`, all of them known to
// be digits: eight at a time in one word, the first digit in its lowest byte.
std::uint64_t digitRunValue(const char* digits, unsigned count) {
  std::uint64_t word = loadWord<std::uint64_t>(digits) - 0x3030303030303030u;
  // Moving the run to the top of the word drops the bytes after it and
  // leaves zero digits in front of it.
  word = count == 0 ? 0 : word << (64 - 8 * count);
  word = word * 10 + (word >> 8);  // pairs of digits in the even bytes
  constexpr std::uint64_t pairMask = 0x000000ff000000ffu;
  constexpr std::uint64_t highPairs = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t lowPairs = 1 + (std::uint64_t{10000} << 32);
  return ((word & pairMask) * highPairs +
          ((word >> 16) & pairMask) * lowPairs) >>
         32;
}

// Bit i set when byte i of the line's first 16 is a digit.
unsigned digitPositions() {
  __m128i bytes =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.currentLine));
  __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  __m128i isDigit =
      _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  return static_cast<unsigned>(_mm_movemask_epi8(isDigit));
}

// False, with nothing stored, for a line that is not an optional minus sign,
// up to eight digits, and optionally a point and up to eight more digits,
// fifteen digits at most, ending inside the first 16 bytes and not followed
// by an exponent.
bool parseShortDecimal(double* value) {
  const char* line = state.currentLine;
  unsigned negative = line[0] == '-' ? 1 : 0;
  unsigned digits = digitPositions();
  unsigned integerDigits =
      static_cast<unsigned>(__builtin_ctz(~(digits >> negative)));
  unsigned point = negative + integerDigits;
  bool hasPoint = line[point] == '.';
  unsigned fractionDigits =
      hasPoint ? static_cast<unsigned>(__builtin_ctz(~(digits >> (point + 1))))
               : 0;
  unsigned end = point + (hasPoint ? 1 : 0) + fractionDigits;
  char after = line[end];
  if (integerDigits > 8 || fractionDigits > 8 ||
      integerDigits + fractionDigits == 0 ||
      integerDigits + fractionDigits > 15 || end >= 16 || after == 'e' ||
      after == 'E') {
    return false;
  }
  std::uint64_t mantissa = digitRunValue(line + negative, integerDigits) *
                               integerPowersOfTen[fractionDigits] +
                           digitRunValue(line + point + 1, fractionDigits);
  // Both operands are exact, so the one division rounds correctly.
  double magnitude = static_cast<double>(static_cast<std::int64_t>(mantissa)) /
                     powersOfTen[fractionDigits];
  *value = negative != 0 ? -magnitude : magnitude;
  return true;
}

}  // namespace

double parseValueLine() {
  double value;
  if (!parseShortDecimal(&value)) {
    value = parseDxfReal(state.currentLine);
  }
  return value;
}

double storeValueLine() {
  double value = parseValueLine();
  if (!std::isfinite(value)) [[unlikely]] {
    reportNonFiniteReal(value);
  }
  return value;
}
