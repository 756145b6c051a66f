// Fetching group values from the DXF input: the group-code lines the
// translators look up, the lookup, and the conversion of a value line to a
// real (the short decimals in value_line.cpp, any other text in
// parse_real.cpp).
#pragma once

#include "driver/dxf_reader.h"

// The group-code lines the translators look up.
inline constexpr LineText groupX{" 10\n"};
inline constexpr LineText groupY{" 20\n"};
inline constexpr LineText groupEndX{" 11\n"};
inline constexpr LineText groupEndY{" 21\n"};
inline constexpr LineText groupRadius{" 40\n"};
inline constexpr LineText groupStartAngle{" 50\n"};
inline constexpr LineText groupEndAngle{" 51\n"};

// Scans forward from the line currentLine holds, that line included, to the
// first line equal to codeLine, and converts the line after it. Leaves the
// value line in currentLine. False, with nothing stored, when the input
// ends first; every line passed over is consumed.
bool findGroupValue(LineText codeLine, double* value);

// The double nearest to the decimal number at the start of `text`, one line
// of at most lineBufferChars characters (after white space): sign, digits with
// at most one point, an exponent. No infinities, no NaN, no hexadecimal; a text
// without a digit gives zero, negative after a minus sign. Beyond the range of
// a double: infinity.
double parseDxfReal(const char* text);

// Reads the line after a group-code line and stores its value: a value
// beyond the range of a double ends the run. False, with nothing stored,
// when the input had ended, so that no value line came.
bool readValueLine(double* value);
