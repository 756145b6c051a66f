// Where a real result of the translators becomes a stored double.
#pragma once

// A double as an operand of extended-precision arithmetic.
constexpr long double extended(double value) {
  return static_cast<long double>(value);
}

// Rounds an extended-precision result once, to the double it is stored as.
// A result beyond the range of a double, or one that is not a number, is a
// floating-point error.
double storeReal(long double value);
