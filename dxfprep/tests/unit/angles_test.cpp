#include "base/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using dxfprep::isFullTurn;

// Both sides of the rule: angles equal modulo 360 exactly, and angles that
// miss it by the least step a double can take, where rounding a remainder
// into [0, 360) would have made them equal.
TEST(FullTurn, OnlyAnglesEqualModulo360AreAFullTurn) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double start;
    double end;
    bool full;
  };
  const Case cases[] = {
      {0, 360, true},
      {90, -270, true},
      {30, 30, true},
      {-360, 720, true},
      {200, -160, true},
      {-160, 200, true},
      {359.5, -0.5, true},
      {0, 359.9999999, false},
      {0, 360.0000001, false},
      {-1e-20, 0, false},  // [0, 360) would hold it as 360, that is 0
      {200, std::nextafter(-160.0, -200.0), false},
      {std::nextafter(180.0, 0.0), -180, false},
      {10, 20, false},
      {std::nan(""), 0, false},
      {infinity, infinity, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isFullTurn(c.start, c.end), c.full) << c.start << " to " << c.end;
  }
}

}  // namespace
