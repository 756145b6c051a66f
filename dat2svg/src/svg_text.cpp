/*
 * Appends numbers and text to a string in the form SVG takes: numbers without an exponent, text
 * with its markup characters escaped.
 */
#include "svg_text.h"

#include <algorithm>
#include <charconv>

void appendNumber(std::string& out, double value) {
  // The largest double has 309 integer digits, the smallest subnormal 327
  // fixed-point characters.
  char buffer[400];
  // With no precision given, to_chars writes the fewest digits that read back as the same double:
  // 0.1 gives "0.1", 1e-7 gives "0.0000001".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::fixed);
  out.append(buffer, result.ptr);
}

std::string numberText(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

namespace {

bool isPlain(char c) {
  return ((c >= ' ' && c <= '~') || c == '\t') && c != '&' && c != '<' &&
         c != '>' && c != '"';
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
  // Record text is nearly always plain and goes in whole.
  const char* plainEnd = std::find_if_not(text.begin(), text.end(), isPlain);
  out.append(text.begin(), plainEnd);
  text.remove_prefix(static_cast<std::size_t>(plainEnd - text.begin()));
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ((c >= ' ' && c <= '~') || c == '\t') ? c : '?';
    }
  }
}
