// Where a real result of the translators becomes a stored double, and the one
// place where a value that is not finite ends the run.
#pragma once

#include <cmath>

// A double as an operand of extended-precision arithmetic.
constexpr long double extended(double value) {
  return static_cast<long double>(value);
}

// Ends the run for a stored result that is not finite: beyond the range of
// a double, or not a number.
void reportNonFiniteReal(double stored);

// Every value a translator stores passes here: one that is not finite, beyond
// the range of a double or not a number, is a floating-point error and ends
// the run. Gives the value.
inline double keepFinite(double stored) {
  if (!std::isfinite(stored)) [[unlikely]] {
    reportNonFiniteReal(stored);
  }
  return stored;
}

// Rounds an extended-precision result once, to the double it is stored as.
inline double storeReal(long double value) {
  return keepFinite(static_cast<double>(value));
}
