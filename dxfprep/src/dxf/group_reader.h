// Reading a DXF file as groups, pairs of a code line and a value line, or
// the groups of a binary file. No other file takes a drawing apart into
// groups.
#pragma once

#include <optional>
#include <string>

#include "base/dxf_error.h"
#include "dxf/drawing_start.h"
#include "dxf/line_reader.h"

namespace dxfprep {

// One group of a DXF file: its code and the text of its value line (for a
// binary file, the text an ASCII file would hold).
struct Group {
  int code = 0;
  std::string value;
  // For messages: the value line, or the offset of a binary group.
  InputPlace place;

  bool is(int wantedCode, const char* wantedValue) const {
    return code == wantedCode && value == wantedValue;
  }
  double real() const;   // the value as a finite number, or a DxfError
  long integer() const;  // the value as a whole number, or a DxfError
  // Whether the value is the number its code's kind of value asks for, so
  // that real() or integer() as that kind asks would not throw; true for
  // a value of text.
  bool holdsItsKindOfNumber() const;
  std::string trimmedValue() const;
};

// Reads an ASCII DXF file as pairs of lines, leniently: a code line may have
// any width and blanks around it, a value line loses only its line end.
// Comments (999) are passed over. Anything that is not pairs of lines is an
// error that names the line. A binary file is read as binary_groups reads
// it, its places byte offsets.
class GroupReader {
 public:
  explicit GroupReader(LineReader& lines);

  std::optional<Group> next();
  const Group* peek();
  // Where the reading is: the lines read, or the bytes.
  InputPlace place() const;

 private:
  bool readLine(std::string& line);
  std::optional<Group> readGroup();
  std::optional<Group> readTextGroup();

  LineReader& lines_;
  std::optional<DrawingForm> form_;  // known once the start is read
  std::optional<Group> lookahead_;
  bool atEnd_ = false;
};

}  // namespace dxfprep
