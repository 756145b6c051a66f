// The white space of the console's words and of the numbers in value lines.
#pragma once

// Blank, tab, line feed, vertical tab, form feed and carriage return: what
// separates the typed names, and what is skipped before a number.
inline bool isWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}
