// Reading a drawing from a descriptor: its lines, whatever their ends, or
// the bytes of a binary drawing. No other file of dxfprep reads the drawing.
#pragma once

#include <string>
#include <string_view>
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

  // The bytes themselves, for a binary drawing or a look at the start of
  // any drawing: up to `count` (at most longestLine) of the next bytes,
  // fewer only where the input ends, left unread.
  std::string_view peekBytes(size_t count);
  // Takes `count` bytes of those peekBytes gave.
  void skipBytes(size_t count);
  // Appends the bytes before the next NUL to `text` and takes the NUL too,
  // unless the input ends first or more than longestLine bytes come first.
  enum class TextEnd { nul, inputEnded, tooLong };
  TextEnd takeThroughNul(std::string& text);
  // Bytes taken so far.
  long offset() const {
    return blockOffset_ + static_cast<long>(begin_);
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
  long blockOffset_ = 0;  // where in the input block_[0] is
};

}  // namespace dxfprep
