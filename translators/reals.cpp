/*
 * Sorts a result that keepFinite found not finite into a domain or overflow fault.
 */
#include "translators/reals.h"

#include <cfloat>
#include <cmath>

#include "driver/failure_report.h"

static_assert(LDBL_MANT_DIG == 64,
              "the record arithmetic needs the 64-bit-significand long double");

void reportNonFiniteReal(double stored) {
  // An infinity of either sign counts as overflow.
  endRunOnFloatingPointError(std::isnan(stored) ? FloatingPointFault::domain
                                                : FloatingPointFault::overflow);
}
