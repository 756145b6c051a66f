#include "translators/reals.h"

#include <cfloat>
#include <cmath>

#include "driver/failure_report.h"

static_assert(LDBL_MANT_DIG == 64,
              "the record arithmetic needs the 64-bit-significand long double");

double storeReal(long double value) {
  auto stored = static_cast<double>(value);
  if (std::isinf(stored)) {
    endRunOnFloatingPointError(FloatingPointFault::overflow);
  } else if (std::isnan(stored)) {
    endRunOnFloatingPointError(FloatingPointFault::domain);
  }
  return stored;
}
