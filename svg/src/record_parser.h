// Turns one line of a DAT file into a record, or says why it is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record.h"

struct ParsedLine {
  std::optional<Record> record;
  std::string problem;  // set when record is empty
};

// The line comes without its line end (no LF, no trailing CR).
ParsedLine parseRecordLine(std::string_view line);
