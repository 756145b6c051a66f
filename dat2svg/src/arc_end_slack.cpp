#include "arc_end_slack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "output/dat_format.h"
#include "translators/arc_angles.h"

namespace {

constexpr long double truePi = std::numbers::pi_v<long double>;

// (pi - DEG_TO_RAD_PI) / pi, about 1.7058161e-8, rounded up a little.
constexpr double piShortfall =
    static_cast<double>((truePi - static_cast<long double>(DEG_TO_RAD_PI)) /
                        truePi) *
    (1 + 0x1p-30);

constexpr double fullTurn = 2 * std::numbers::pi;

// A double's relative precision: one unit of its last bit at 1.
constexpr double unit = 0x1p-52;

}  // namespace

// The converter makes an ARC's end from the drawing's doubles cx, cy, r and
// the angle d in degrees, whose true end is c + r (cos theta, sin theta) for
// theta = d pi / 180. On each coordinate its end is off by no more than:
//
// - the angle: it takes a = d DEG_TO_RAD_PI / 180 = theta (1 - s) with
//   s = (pi - DEG_TO_RAD_PI) / pi, the product and quotient in extended
//   precision and the quotient rounded to a double, so that
//   |a - theta| <= |theta| s + |theta| 2^-52. Turning the point by that
//   angle moves each coordinate by at most r |a - theta|;
// - the cosine and sine of the double a, within a unit of their last bit:
//   r 2^-52, and the product and sum in extended precision rounded once to
//   a double: less than 2 r 2^-52 + |x| 2^-53;
// - dat2svg's reading of the printed decimals: |x| 2^-53.
//
// The rounding to five decimals (half the resolution on each coordinate)
// is not counted here: two ends meet within the resolution already, which
// is the two ends' rounding together.
//
// The record does not say theta, only where the end lies: a drawing gives
// its angles in [0, 360) (and dxfprep within half a turn of zero), so the
// angle of the end from the centre, taken in [0, 2 pi), is theta or more
// than it. That angle is itself off by the printed centre's and end's
// rounding and by the turn above: near 0 the end may stand for an angle
// just short of a full turn, which is then taken. Angles of a turn and
// more are beyond this bound (the converter's error grows with them);
// dxfprep writes none. The radius is the printed one, which may be short
// by the rounding of centre and start.
double arcEndSlack(Point centre, Point end, double radius) {
  double r = std::fabs(radius) * (1 + 0x1p-40) + 2 * datResolution;
  double angle = std::atan2(end.y - centre.y, end.x - centre.x);
  if (angle < 0) {
    angle += fullTurn;
  }
  double doubt = 2 * datResolution / r + fullTurn * piShortfall;
  double theta = angle <= doubt ? fullTurn : std::min(fullTurn, angle + doubt);
  double coordinate = std::max(std::fabs(end.x), std::fabs(end.y));
  return r * theta * (piShortfall + unit) + 3 * r * unit +
         2 * unit * coordinate;
}
