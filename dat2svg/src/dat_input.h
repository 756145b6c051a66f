// The DAT file as lines that can be read more than once, in bounded
// memory: a regular file is read again from its start; anything else
// (standard input, a FIFO, a device) is copied on the first reading to an
// unlinked temporary file, which the later readings take instead.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A line longer than this (its line end not counted) is not a DAT record,
// and a stream without line feeds (a device of zeros) must not be held
// whole.
constexpr std::size_t maxLineBytes = 65536;

// A DAT file that cannot be opened or read through; the message names the
// file and says why.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One reading of the file from its start. A reading loop ends where next
// gives false; error then says whether the end was a failure.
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
  // The first bytes of the file (up to headBytes of them), once next has
  // been called: enough to tell a DAT file from something else before its
  // lines are taken for records.
  const std::string& head() const {
    return head_;
  }
  static constexpr std::size_t headBytes = 512;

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
  std::string head_;
};

class DatInput {
 public:
  DatInput() = default;
  DatInput(const DatInput&) = delete;
  DatInput& operator=(const DatInput&) = delete;
  ~DatInput();

  // "-" is standard input. Throws ReadError when the file cannot be opened.
  void open(const std::string& name);

  // A fresh reading from the start of the file. The first one also makes
  // the copy when the file cannot be read twice.
  LineReader read();

  // After a reading has ended: throws ReadError when the reader failed, or
  // the file changed since the first reading.
  void finishReading(const LineReader& reader) const;

  // "standard input" for "-".
  const std::string& name() const {
    return name_;
  }
  // The file as opened, to tell it from the output.
  int descriptor() const {
    return fd_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int copyFd_ = -1;
  bool copied_ = false;
  bool regular_ = false;
  struct stat first_ = {};
};
