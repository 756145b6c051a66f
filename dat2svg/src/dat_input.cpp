/*
 * Gives out a file's lines from one buffer of fixed size, and lets the file be read again from its
 * start. An input is opened, then read by one reader at a time, since readers of the same
 * descriptor share its position. The block read and the copy written go together in the refill, so
 * a line reader works the same on a file, a pipe or the copy. After each reading the caller has to
 * ask whether it ended well.
 */
#include "dat_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t blockBytes = 1 << 18;

// Ends are told apart by the line number and one bit for which end.
constexpr std::uint32_t mostLines = 0x7fffffff;

std::string reasonOf(int error) {
  return std::strerror(error);
}

// A write may take only part of the data, so the rest is offered again until none is left; a
// signal's interruption is no failure. On false, errno holds the reason for the caller's message.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A TMPDIR that is set but empty counts as not set.
std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// The copy has no name from the start where the system allows it, so
// that no end of the run can leave it behind.
int openNamelessFile(const std::string& folder) {
#ifdef O_TMPFILE
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) {
    return fd;
  }
#endif
  // Reached also when the folder's file system refuses a nameless file. mkstemp writes the name
  // over the X's, and the file, unlinked at once, lives on until its descriptor is closed.
  std::string path = folder + "/dat2svg-XXXXXX";
  int named = ::mkstemp(path.data());
  if (named >= 0) {
    ::unlink(path.c_str());
  }
  return named;
}

}  // namespace

// At most maxLineBytes + 1 bytes are still pending at a refill, so at least blockBytes + 1 are
// free. A read for 0 bytes, which would look like the end of the file, thus cannot happen.
LineReader::LineReader(int fd, int copyFd, std::string_view name)
    : fd_(fd),
      copyFd_(copyFd),
      name_(name),
      buffer_(blockBytes + maxLineBytes + 2) {}

bool LineReader::fail(const std::string& problem) {
  error_ = problem;
  return false;
}

// The line is a view into the buffer, good only until the next call, which may move the bytes.
// Without a line feed in the pending bytes the loop refills and looks again; at the end of the
// file it goes round once more to give out a last line without one.
bool LineReader::next(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    std::size_t pending = end_ - begin_;
    const char* feed =
        static_cast<const char*>(std::memchr(start, '\n', pending));
    if (feed || (atEnd_ && pending > 0)) {
      std::size_t length =
          feed ? static_cast<std::size_t>(feed - start) : pending;
      line = std::string_view(start, length);
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
      }
      // Measured without the CR, so 65536 bytes followed by CR LF still pass.
      if (line.size() > maxLineBytes) {
        return failTooLong();
      }
      if (lineNumber_ == mostLines) {
        return fail(std::string(name_) + ": more than " +
                    std::to_string(mostLines) + " lines");
      }
      ++lineNumber_;
      begin_ += feed ? length + 1 : length;
      return true;
    }
    // Without its line feed yet, a line may still end in the CR of a CR LF.
    if (pending > maxLineBytes + 1 ||
        (pending == maxLineBytes + 1 && start[maxLineBytes] != '\r')) {
      return failTooLong();
    }
    if (atEnd_ || !refill()) {
      return false;
    }
  }
}

// The line that fails has not been counted yet, hence the 1 added.
bool LineReader::failTooLong() {
  return fail(std::string(name_) + ':' + std::to_string(lineNumber_ + 1) +
              ": a line longer than " + std::to_string(maxLineBytes) +
              " bytes: not a DAT file");
}

// Moves the unfinished line to the front, then adds what one read gives, however little. True at
// the end of the file too, with atEnd_ set.
bool LineReader::refill() {
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return fail("cannot read " + std::string(name_) + ": " + reasonOf(errno));
    }
    if (got == 0) {
      atEnd_ = true;
      return true;
    }
    if (copyFd_ >= 0 &&
        !writeAll(copyFd_, buffer_.data() + end_, static_cast<size_t>(got))) {
      return fail("cannot keep a copy of " + std::string(name_) + " in " +
                  temporaryFolder() + ": " + reasonOf(errno));
    }
    // Short reads may fill the head in steps: from a pipe that gives 100 bytes at a time, the
    // sixth read adds the last 12 of 512.
    if (head_.size() < headBytes) {
      std::size_t room = headBytes - head_.size();
      head_.append(buffer_.data() + end_,
                   std::min(room, static_cast<std::size_t>(got)));
    }
    end_ += static_cast<std::size_t>(got);
    return true;
  }
}

// Standard input is left open, and the -1 of an input never opened is passed over.
DatInput::~DatInput() {
  if (fd_ > STDERR_FILENO) {
    ::close(fd_);
  }
  if (copyFd_ >= 0) {
    ::close(copyFd_);
  }
}

void DatInput::open(const std::string& name) {
  if (name == "-") {
    name_ = "standard input";
    fd_ = STDIN_FILENO;
  } else {
    name_ = name;
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      throw ReadError("cannot open " + name + ": " + reasonOf(errno));
    }
  }
  // A directory can be opened for reading, so it is refused here, with a reason of its own as
  // fstat set none.
  if (::fstat(fd_, &first_) != 0 || S_ISDIR(first_.st_mode)) {
    throw ReadError("cannot read " + name_ + ": " +
                    reasonOf(S_ISDIR(first_.st_mode) ? EISDIR : errno));
  }
  // A regular file read from where it starts can be read again; standard
  // input may have been read in part before, or be shared with others.
  regular_ = S_ISREG(first_.st_mode) && ::lseek(fd_, 0, SEEK_CUR) == 0;
  if (!regular_) {
    copyFd_ = openNamelessFile(temporaryFolder());
    if (copyFd_ < 0) {
      throw ReadError("cannot make a copy of " + name_ + " in " +
                      temporaryFolder() + ": " + reasonOf(errno));
    }
  }
}

// The copy holds only what the first reading took in, so that reading must run to its end before a
// second one starts. The reader keeps a view of name_ and must not outlive this object.
LineReader DatInput::read() {
  if (regular_) {
    ::lseek(fd_, 0, SEEK_SET);
    return LineReader(fd_, -1, name_);
  }
  if (copied_) {
    ::lseek(copyFd_, 0, SEEK_SET);
    return LineReader(copyFd_, -1, name_);
  }
  copied_ = true;
  return LineReader(fd_, copyFd_, name_);
}

// Findings are matched to records by line number across readings, so a regular file whose size or
// modification time differs from when it was opened is refused.
void DatInput::finishReading(const LineReader& reader) const {
  if (!reader.error().empty()) {
    throw ReadError(reader.error());
  }
  struct stat now = {};
  if (!regular_ || ::fstat(fd_, &now) != 0) {
    return;
  }
  if (now.st_size == first_.st_size &&
      now.st_mtim.tv_sec == first_.st_mtim.tv_sec &&
      now.st_mtim.tv_nsec == first_.st_mtim.tv_nsec) {
    return;
  }
  throw ReadError(name_ + " changed while it was read");
}
