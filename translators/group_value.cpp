#include "translators/group_value.h"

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
