/*
 * Turns integers into text without floating point or locale. Digits are produced from the lowest
 * up into a local array and then copied in reverse to the caller's buffer. No function ends its
 * text with a null or checks for room, so callers provide the space and go by the returned length.
 */
#include "fixed_point.h"

namespace {

// Digits of value, least significant first; returns how many.
std::size_t reversedDigits(std::uint64_t value, unsigned base, char* out) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::size_t count = 0;
  // The test comes last so that 0 still yields one digit.
  do {
    out[count++] = digits[value % base];
    value /= base;
  } while (value != 0);
  return count;
}

std::size_t copyReversed(const char* digits, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = digits[count - 1 - i];
  }
  return count;
}

}  // namespace

std::size_t formatMicros(std::int64_t micros, char* out) {
  std::size_t length = 0;
  // The magnitude is taken unsigned so that the most negative value works.
  auto magnitude = static_cast<std::uint64_t>(micros);
  if (micros < 0) {
    out[length++] = '-';
    magnitude = ~magnitude + 1;
  }
  const std::uint64_t perUnit = microsPerUnit;
  char digits[20];
  std::size_t count = reversedDigits(magnitude / perUnit, 10, digits);
  length += copyReversed(digits, count, out + length);
  out[length++] = '.';
  std::uint64_t fraction = magnitude % perUnit;
  // Filled from the last place backwards, which keeps leading zeros: a fraction of 5 becomes
  // 000005.
  for (std::size_t place = 6; place-- > 0;) {
    out[length + place] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return length + 6;
}

std::size_t formatRightJustified(std::uint64_t value, std::size_t width,
                                 char* out) {
  // Twenty digits hold the largest 64-bit value in decimal.
  char digits[20];
  const std::size_t count = reversedDigits(value, 10, digits);
  std::size_t length = 0;
  while (length + count < width) {
    out[length++] = ' ';
  }
  return length + copyReversed(digits, count, out + length);
}

std::size_t formatHex(std::uint64_t value, char* out) {
  char digits[16];
  const std::size_t count = reversedDigits(value, 16, digits);
  return copyReversed(digits, count, out);
}
