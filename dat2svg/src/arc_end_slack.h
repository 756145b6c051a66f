// How far the converter's own arithmetic may put an arc record's end from
// where the drawing has it, beyond the rounding to five decimals: the one
// home of that bound, which the check of open ends and gaps allows for.
#pragma once

#include "record.h"

// On each coordinate, in drawing units: at most about r |theta| 1.7e-8 for
// an end at theta radians on an arc of radius r, and never less than 0.
double arcEndSlack(Point centre, Point end, double radius);
