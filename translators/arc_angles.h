// The converter's own pi, the one home of the value an ARC's angles are
// turned into radians with; the check of a DAT file allows for its error.
#pragma once

// The eight-digit pi the target system's drawings were made with; it shows
// in the records (a quarter turn of radius 1000 ends at x 0.00003).
constexpr double DEG_TO_RAD_PI = 3.1415926;
constexpr long double degreesInHalfTurn = 180;
