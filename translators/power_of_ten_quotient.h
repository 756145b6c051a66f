// The quotient of a whole number and an exact power of ten, correctly
// rounded to a double without a division: the one home of the reciprocals
// that the value-line conversion multiplies by. A division takes longer than
// the rest of a value line's conversion together.
#pragma once

#include <bit>
#include <cstdint>

#include "translators/powers_of_ten.h"

__extension__ using UnsignedWide = unsigned __int128;

struct PowerOfTenReciprocal {
  std::uint64_t multiplier;  // ceil(2^(63 + shift) / 10^p), in [2^63, 2^64)
  int shift;                 // 10^p lies in (2^(shift - 1), 2^shift]
};

// The reciprocal of 10^p, worked out bit by bit by long division.
consteval PowerOfTenReciprocal makeReciprocal(int p) {
  UnsignedWide divisor = 1;
  for (int i = 0; i < p; ++i) {
    divisor *= 10;
  }
  int shift = 0;
  while ((UnsignedWide{1} << shift) < divisor) {
    ++shift;
  }
  UnsignedWide remainder = 1;
  std::uint64_t quotient = 0;
  for (int bit = 0; bit < 63 + shift; ++bit) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
  }
  return {quotient + (remainder != 0 ? 1u : 0u), shift};
}

struct PowerOfTenReciprocals {
  PowerOfTenReciprocal rows[maxExactPower + 1];
};

consteval PowerOfTenReciprocals makeReciprocals() {
  PowerOfTenReciprocals table{};
  for (int p = 0; p <= maxExactPower; ++p) {
    table.rows[p] = makeReciprocal(p);
  }
  return table;
}

inline constexpr PowerOfTenReciprocals powerOfTenReciprocals =
    makeReciprocals();

// n / 10^p for 1 <= n < 2^64 and 0 <= p <= maxExactPower, correctly rounded
// to a double, in `quotient`. The product of n, moved up to its top bit, and
// the reciprocal rounded up exceeds the exact quotient, so scaled, by less
// than 2^64 in 128 bits, one unit of the product's high word. So the bits of
// the high word below the double's 53 decide the rounding alone: above one
// half the exact value is above it too, below it the exact value is below.
// Zero bits round down, and so does the exact value, which lies at most a
// unit below them: at or above the double it rounds down to it, below it,
// from the very top of the next lower step, up to it again. Only bits of
// exactly one half leave it open whether the exact value lies below or on
// the half: false then, with nothing stored, and the number is left to the
// division.
inline bool quotientByPowerOfTen(std::uint64_t n, int p, double* quotient) {
  const PowerOfTenReciprocal& reciprocal = powerOfTenReciprocals.rows[p];
  int leadingZeros = std::countl_zero(n);
  UnsignedWide product =
      static_cast<UnsignedWide>(n << leadingZeros) * reciprocal.multiplier;
  auto high = static_cast<std::uint64_t>(product >> 64);
  // The product lies in [2^126, 2^128): its top bit is bit 62 or 63 of high.
  int topBit = 62 + static_cast<int>(high >> 63);
  int belowBits = topBit - 52;
  std::uint64_t below = high & ((std::uint64_t{1} << belowBits) - 1);
  std::uint64_t half = std::uint64_t{1} << (belowBits - 1);
  if (below == half) [[unlikely]] {
    return false;
  }
  std::uint64_t significand = (high >> belowBits) + (below > half ? 1 : 0);
  // The value is significand * 2^(exponent - 52); a significand rounded up
  // to 2^53 carries into the exponent field as it is added.
  int exponent = topBit + 64 - leadingZeros - 63 - reciprocal.shift;
  std::uint64_t bits =
      (static_cast<std::uint64_t>(exponent + 1022) << 52) + significand;
  *quotient = std::bit_cast<double>(bits);
  return true;
}
