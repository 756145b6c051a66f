/*
 * Reads a stream line by line and sorts each parse result into records or numbered bad lines, so a
 * bad line does not stop the reading.
 */
#include "dat_file.h"

#include <string_view>

#include "record_parser.h"

DatContents readDatFile(std::istream& in) {
  DatContents contents;
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text(line);
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    ParsedLine parsed = parseRecordLine(text);
    if (parsed.record) {
      contents.records.push_back(std::move(*parsed.record));
    } else {
      contents.badLines.push_back({number, std::move(parsed.problem)});
    }
  }
  // bad() marks a real read error; the normal end of input does not set it.
  contents.readFailed = in.bad();
  return contents;
}
