// A plain model of the whole conversion, written apart from the converter and
// sharing none of its code: the drawing is taken one byte at a time into one
// line, numbers are parsed step by step and converted by the C library, and
// the records are formatted with snprintf. It is slow and obvious, so that
// the converter's fast paths can be checked against it on any drawing.
#pragma once

#include <string>

struct ModelRun {
  std::string records;  // the DAT file, and the console after the prompts
  std::string errors;   // the error output
  int status = 0;
};

// Converts `drawing`, the bytes of a DXF file. With `trapArmed`, as in the
// program, a value that is not finite ends the run with status 3; without
// it, as where the conversion runs inside another process, the value goes
// on as it is.
ModelRun runConversionModel(const std::string& drawing, bool trapArmed);
