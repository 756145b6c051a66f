/*
 * Reads a descriptor in blocks and serves lines or raw bytes from one buffer. The methods share
 * the unread stretch from begin_ to end_ and call fill when it runs short, so a caller may peek at
 * the start and then read lines without losing any bytes. fill moves the bytes, so a view from
 * peekBytes holds only until the next call that may read.
 */
#include "dxf/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/dxf_error.h"

namespace dxfprep {
namespace {

constexpr size_t blockSize = 64 * 1024;

bool endsLine(char c) {
  return c == '\n' || c == '\r';
}

}  // namespace

LineReader::LineReader(int descriptor)
    : descriptor_(descriptor), block_(blockSize) {}

// Moves the unread bytes to the front and reads more after them; false
// when the input has ended.
bool LineReader::fill() {
  if (inputEnded_) {
    return false;
  }
  // Must come before begin_ is reset, so that offset() is unchanged by a fill: 0 + 500 before, 500
  // + 0 after.
  blockOffset_ += static_cast<long>(begin_);
  std::memmove(block_.data(), block_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  ssize_t count = 0;
  do {
    // There must be room left here: a read of 0 bytes returns 0 and would pass for the end of the
    // input. Callers want at most longestLine bytes and call only when they hold fewer, so
    // blockSize must not be smaller than longestLine.
    count = ::read(descriptor_, block_.data() + end_, block_.size() - end_);
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    throw DxfError("read error after line " + std::to_string(lineNo_) + ": " +
                   std::strerror(errno));
  }
  if (count == 0) {
    inputEnded_ = true;
    return false;
  }
  end_ += static_cast<size_t>(count);
  return true;
}

// After a CR: an LF, or a CR and an LF, belong to the same line end.
void LineReader::takeRestOfLineEnd() {
  // The CR may have been the last byte of the block, so the next one may have to be read first.
  if (!available(1)) {
    return;
  }
  if (block_[begin_] == '\n') {
    // CR CR with no LF after it takes neither branch: the second CR then ends an empty line of its
    // own.
    begin_ += 1;
  } else if (block_[begin_] == '\r' && available(2) &&
             block_[begin_ + 1] == '\n') {
    begin_ += 2;
  }
}

// Whether `count` unread bytes can be had, reading more where needed.
bool LineReader::available(size_t count) {
  while (end_ - begin_ < count) {
    if (!fill()) {
      return false;
    }
  }
  return true;
}

bool LineReader::next(std::string& line) {
  line.clear();
  for (;;) {
    if (!available(1)) {
      // Text gathered without a line end is a last line; nothing gathered is the end. "a\n" is
      // thus one line, not two.
      if (line.empty()) {
        return false;
      }
      ++lineNo_;
      return true;
    }
    char* start = block_.data() + begin_;
    char* stop = std::find_if(start, block_.data() + end_, endsLine);
    size_t length = static_cast<size_t>(stop - start);
    // Checked before appending, so `line` never outgrows the limit. The line under way is not
    // counted yet, hence the + 1 in the place.
    if (line.size() + length > longestLine) {
      throw errorAt({lineNo_ + 1}, "a line longer than " +
                                       std::to_string(longestLine) +
                                       " bytes; not an ASCII DXF file");
    }
    line.append(start, length);
    begin_ += length;
    // The block ran out before a line end was seen; `line` keeps its part and the loop reads on.
    if (begin_ == end_) {
      continue;
    }
    char lineEnd = block_[begin_++];
    if (lineEnd == '\r') {
      takeRestOfLineEnd();
    }
    ++lineNo_;
    return true;
  }
}

std::string_view LineReader::peekBytes(size_t count) {
  count = std::min(count, longestLine);
  while (end_ - begin_ < count && fill()) {
  }
  return {block_.data() + begin_, std::min(count, end_ - begin_)};
}

void LineReader::skipBytes(size_t count) {
  // Skips only bytes already in the block and reads no more.
  begin_ += std::min(count, end_ - begin_);
}

LineReader::TextEnd LineReader::takeThroughNul(std::string& text) {
  for (;;) {
    if (!available(1)) {
      return TextEnd::inputEnded;
    }
    char* start = block_.data() + begin_;
    char* stop = std::find(start, block_.data() + end_, '\0');
    size_t length = static_cast<size_t>(stop - start);
    // What `text` held before the call counts towards the limit. When it is too long, the stretch
    // just found is neither appended nor taken.
    if (text.size() + length > longestLine) {
      return TextEnd::tooLong;
    }
    text.append(start, length);
    begin_ += length;
    if (begin_ < end_) {
      ++begin_;  // the NUL
      return TextEnd::nul;
    }
  }
}

}  // namespace dxfprep
