#include "translators/group_value.h"

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/line_search.h"

bool findGroupValue(LineText codeLine, double* value) {
  // A line that comes with the end of the input has no line feed and cannot
  // be a group-code line.
  const LineText wanted[] = {codeLine};
  if (!lineEquals(codeLine) && readUntilOneOf(wanted) < 0) {
    return false;
  }
  return readValueLine(value);
}

bool valueLineMissing() {
  // A read that finds no data leaves the code line, which ends in a line
  // feed, in currentLine; a last line delivered with the end has none.
  return state.dxfAtEnd &&
         state.currentLine[state.currentLineLength - 1] == '\n';
}
