/*
 * Turns numbers and plain text into characters that can stand in an SVG document's attributes and
 * text.
 */
#include "svg_text.h"

#include <charconv>

std::string numberText(double value) {
  // The largest double has 309 integer digits, the smallest subnormal 327
  // fixed-point characters.
  char buffer[400];
  // Without a precision this gives the shortest digits that read back as the same double: 0.1
  // stays 0.1.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string escapedText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        // A two-byte UTF-8 character becomes two question marks.
        escaped += ((c >= ' ' && c <= '~') || c == '\t') ? c : '?';
    }
  }
  return escaped;
}
