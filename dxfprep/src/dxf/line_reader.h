// Reading a drawing's lines from a descriptor, whatever its line ends. No
// other file of dxfprep reads the drawing.
#pragma once

#include <string>
#include <vector>

namespace dxfprep {

// The longest line a drawing may hold. Group-code lines are a few
// characters and DXF values a few hundred; anything longer is not a
// drawing, and is refused rather than held.
inline constexpr size_t longestLine = 64 * 1024;

// Reads the lines of a drawing from a descriptor, a block at a time, never
// holding more than one block and one line. A line ends at LF, CR LF,
// CR CR LF (a CR LF file copied as text once more) or a lone CR (old Mac
// files).
class LineReader {
 public:
  explicit LineReader(int descriptor);

  // The next line without its line end; false at the end of the input. A
  // last line without a line end is a line. Throws DxfError for a line
  // longer than longestLine and for a failed read, with the system's
  // reason.
  bool next(std::string& line);
  // Lines read so far.
  long lineNumber() const {
    return lineNo_;
  }

 private:
  bool fill();
  bool available(size_t count);
  void takeRestOfLineEnd();

  int descriptor_;
  std::vector<char> block_;
  size_t begin_ = 0;  // unread bytes: block_[begin_, end_)
  size_t end_ = 0;
  bool inputEnded_ = false;
  long lineNo_ = 0;
};

}  // namespace dxfprep
