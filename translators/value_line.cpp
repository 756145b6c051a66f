// The conversion of the value line a lookup has just read. Nearly every one
// is a plain decimal such as "-123.456789" lying in the first 16 bytes of
// currentLine; those are converted here without a loop over the digits, so
// that how many digits a number has costs no mispredicted branch. Anything
// else goes to the general conversion.
#include <emmintrin.h>

#include <cstdint>

#include "driver/byte_masks.h"
#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "translators/group_value.h"
#include "translators/powers_of_ten.h"
#include "translators/reals.h"

namespace {

// Keeps bytes [from, to) of a 16-byte value.
__m128i bytesBetween(unsigned from, unsigned to) {
  return _mm_andnot_si128(firstBytesMask(from), firstBytesMask(to));
}

// The 16 digit values as one decimal number, the first the most
// significant: pairs, then fours, then eights by multiply-adds.
std::uint64_t sixteenDigitValue(__m128i digits) {
  __m128i zero = _mm_setzero_si128();
  __m128i tensAndUnits = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
  __m128i pairs = _mm_packs_epi32(
      _mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tensAndUnits),
      _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tensAndUnits));
  __m128i fours =
      _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
  fours = _mm_packs_epi32(fours, fours);
  __m128i eights = _mm_madd_epi16(
      fours, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
  auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
  return (both & 0xffffffffu) * 100000000 + (both >> 32);
}

// The bit of each byte of `line` equal to `c`.
unsigned bytesEqualTo(__m128i line, char c) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(line, _mm_set1_epi8(c))));
}

// False, with nothing stored, for a line that is not an optional minus sign,
// digits with at most one point, fifteen digits at most, ending inside the
// first 16 bytes and not followed by an exponent. `line` holds the line as
// currentLine does; every byte is looked at in the register, so that nothing
// waits for the line to be stored and loaded again.
[[gnu::always_inline]] inline bool parseShortDecimal(__m128i line,
                                                     double* value) {
  __m128i values = _mm_sub_epi8(line, _mm_set1_epi8('0'));
  __m128i isDigit =
      _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  auto digits = static_cast<unsigned>(_mm_movemask_epi8(isDigit));
  unsigned points = bytesEqualTo(line, '.');
  unsigned exponents =
      bytesEqualTo(_mm_or_si128(line, _mm_set1_epi8(0x20)), 'e');

  unsigned negative = bytesEqualTo(line, '-') & 1;
  unsigned point =
      negative + static_cast<unsigned>(__builtin_ctz(~(digits >> negative)));
  unsigned hasPoint = (points >> point) & 1;
  unsigned fractionDigits =
      hasPoint != 0
          ? static_cast<unsigned>(__builtin_ctz(~(digits >> (point + 1))))
          : 0;
  unsigned end = point + hasPoint + fractionDigits;
  if (end >= 16 || end == negative + hasPoint ||
      ((exponents >> end) & 1) != 0) {
    return false;
  }
  // The integer digits move up one byte onto the point, so that all the
  // digits stand together in bytes [negative + 1, digitsEnd); byte 0 is
  // never a digit then, so the 16-digit number is below 10^15.
  unsigned digitsEnd = point + 1 + fractionDigits;
  __m128i upToPoint = bytesBetween(0, point + 1);
  __m128i joined =
      _mm_or_si128(_mm_and_si128(upToPoint, _mm_slli_si128(values, 1)),
                   _mm_andnot_si128(upToPoint, values));
  joined = _mm_and_si128(joined, bytesBetween(negative + 1, digitsEnd));
  // The number is the mantissa followed by 16 - digitsEnd zeros. Both it
  // and the power of ten are exact, so the one division rounds correctly.
  auto scaled = static_cast<std::int64_t>(sixteenDigitValue(joined));
  double magnitude = static_cast<double>(scaled) /
                     exactPowersOfTen[16 - digitsEnd + fractionDigits];
  *value = negative != 0 ? -magnitude : magnitude;
  return true;
}

__m128i currentLineBytes() {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.currentLine));
}

// Any other value line: the general conversion, whose result may lie beyond
// the range of a double.
double storeGeneralValue() {
  return keepFinite(parseDxfReal(state.currentLine));
}

// Right after a group-code line has been read on: true when the input had
// ended, so that no value line came. A read that finds no data leaves the
// code line, which ends in a line feed, in currentLine; a last line
// delivered with the end has none.
bool valueLineMissing() {
  return state.dxfAtEnd &&
         state.currentLine[state.currentLineLength - 1] == '\n';
}

// Converts the value line in currentLine, as a translator stores it.
double storeValueLine() {
  double value;
  // A short decimal is always finite.
  return parseShortDecimal(currentLineBytes(), &value) ? value
                                                       : storeGeneralValue();
}

}  // namespace

bool readValueLine(double* value) {
  __m128i line;
  if (readDxfLineHeld(&line)) {
    if (!parseShortDecimal(line, value)) {
      *value = storeGeneralValue();
    }
    return true;
  }
  if (valueLineMissing()) {
    return false;
  }
  *value = storeValueLine();
  return true;
}
