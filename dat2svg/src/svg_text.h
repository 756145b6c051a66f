// Text pieces of an SVG document: numbers and escaped character data.
#pragma once

#include <string>
#include <string_view>

// The shortest fixed-point text that reads back as the same double: no
// coordinate loses a digit, and no exponent appears.
void appendNumber(std::string& out, double value);
std::string numberText(double value);

// Character data for an element or an attribute value in double quotes.
// Bytes outside printable ASCII and tab become '?', so that any input name
// still gives well-formed XML.
void appendEscaped(std::string& out, std::string_view text);
