// The whole work on one DAT file between its input and its picture: the
// check's readings, then the reading that draws each record with what the
// check found on it.
#pragma once

#include <ostream>
#include <string_view>

#include "dat_input.h"
#include "messages.h"
#include "options.h"
#include "record_check.h"

// Checks the records of the input and draws them on `picture` under the
// title, listing each record's findings on `messages` with --check. Throws
// ReadError when the file cannot be read through; the picture is then
// unfinished.
void checkAndDraw(DatInput& input, const Options& options,
                  std::string_view title, std::ostream& picture,
                  Messages& messages, CheckFindings& findings);
