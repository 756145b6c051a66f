// The DAT file as lines that can be read more than once, in bounded
// memory: a regular file is read again from its start; anything else
// (standard input, a FIFO, a device) is copied on the first reading to an
// unlinked temporary file, which the later readings take instead.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A line longer than this (its line end not counted) is not a DAT record,
// and a stream without line feeds (a device of zeros) must not be held
// whole.
constexpr std::size_t maxLineBytes = 65536;

// One reading of the file from its start.
class LineReader {
 public:
  LineReader(int fd, int copyFd, std::string_view name);

  // The next line without its LF and one CR before it; a last line
  // without LF counts. False at the end of the file and on an error.
  bool next(std::string_view& line);

  // Counted from 1: the line that next gave last.
  std::uint32_t lineNumber() const {
    return lineNumber_;
  }
  // Empty unless a read, the copy or a line's length failed.
  const std::string& error() const {
    return error_;
  }

 private:
  bool refill();
  bool fail(const std::string& problem);
  bool failTooLong();

  int fd_;
  int copyFd_;
  std::string_view name_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  std::uint32_t lineNumber_ = 0;
  std::string error_;
};

class DatInput {
 public:
  DatInput() = default;
  DatInput(const DatInput&) = delete;
  DatInput& operator=(const DatInput&) = delete;
  ~DatInput();

  // "-" is standard input. False when the file cannot be opened; error()
  // then says why.
  bool open(const std::string& name);

  // A fresh reading from the start of the file. The first one also makes
  // the copy when the file cannot be read twice.
  LineReader read();

  // What went wrong in a reading that has ended: the reader's error, or
  // the file changed since the first reading; empty when nothing did.
  std::string problemAfter(const LineReader& reader) const;

  // "standard input" for "-".
  const std::string& name() const {
    return name_;
  }
  // The file as opened, to tell it from the output.
  int descriptor() const {
    return fd_;
  }
  const std::string& error() const {
    return error_;
  }

 private:
  std::string name_;
  std::string error_;
  int fd_ = -1;
  int copyFd_ = -1;
  bool copied_ = false;
  bool regular_ = false;
  struct stat first_ = {};
};
