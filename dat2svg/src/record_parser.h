// Turns one line of a DAT file into a shape, or says why it is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record.h"

struct ParsedLine {
  std::optional<Shape> shape;
  std::string problem;  // set when shape is empty
};

// The line comes without its line end (no LF, no trailing CR).
ParsedLine parseRecordLine(std::string_view line);
