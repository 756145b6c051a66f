// The two field forms of a DAT record, exact to the last digit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/dat_format.h"

// The longest real field: a double's largest integer part has 309 digits.
constexpr std::size_t maxRealFieldChars = 1 + 309 + 1 + realFieldDecimals;

// Writes `value` as "%11.5f" writes it: rounded to the nearest multiple of
// 0.00001 of its exact binary value, ties to even, a minus sign kept on a
// negative value that rounds to zero, right-aligned in at least 11
// characters. Gives the end of the text; no terminator is written.
char* writeRealField(char* out, double value);

// Writes `number` as "%3d" writes it. The eight bytes at `out` may all be
// written; the field is those up to the end given.
char* writeNumberField(char* out, std::int16_t number);
