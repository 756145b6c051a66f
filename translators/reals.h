// Where a real result of the translators becomes a stored double.
#pragma once

#include <cmath>

// A double as an operand of extended-precision arithmetic.
constexpr long double extended(double value) {
  return static_cast<long double>(value);
}

// Ends the run for a stored result that is not finite: beyond the range of
// a double, or not a number.
void reportNonFiniteReal(double stored);

// Rounds an extended-precision result once, to the double it is stored as.
// A result beyond the range of a double, or one that is not a number, is a
// floating-point error.
inline double storeReal(long double value) {
  auto stored = static_cast<double>(value);
  if (!std::isfinite(stored)) [[unlikely]] {
    reportNonFiniteReal(stored);
  }
  return stored;
}
