// Reading a DXF file as groups, pairs of a code line and a value line. No
// other file takes a drawing's lines apart into groups.
#pragma once

#include <optional>
#include <string>

#include "dxf/line_reader.h"

namespace dxfprep {

// One group of a DXF file: its code and the text of its value line.
struct Group {
  int code = 0;
  std::string value;
  long line = 0;  // line number of the value line, for messages

  bool is(int wantedCode, const char* wantedValue) const {
    return code == wantedCode && value == wantedValue;
  }
  double real() const;   // the value as a finite number, or a DxfError
  long integer() const;  // the value as a whole number, or a DxfError
  std::string trimmedValue() const;
};

// Reads an ASCII DXF file as pairs of lines, leniently: a code line may have
// any width and blanks around it, a value line loses only its line end.
// Comments (999) are passed over. Anything that is not pairs of lines is an
// error that names the line.
class GroupReader {
 public:
  explicit GroupReader(LineReader& lines);

  std::optional<Group> next();
  const Group* peek();
  long lineNumber() const {
    return lines_.lineNumber();
  }

 private:
  bool readLine(std::string& line);
  std::optional<Group> readGroup();

  LineReader& lines_;
  std::optional<Group> lookahead_;
  bool atEnd_ = false;
};

}  // namespace dxfprep
