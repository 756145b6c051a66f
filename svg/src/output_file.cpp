/*
 * Gathers text in memory and passes it to a descriptor in pieces of at least 64 KiB, with a
 * smaller rest at close. The order is open, write, close; after the first error, later writes do
 * nothing and close returns false.
 */
#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t pieceBytes = 1 << 16;

}  // namespace

OutputFile::~OutputFile() {
  // Covers an object dropped without close; text still pending is then lost. Standard streams are
  // left open.
  if (fd_ > STDERR_FILENO) {
    ::close(fd_);
  }
}

bool OutputFile::open(const std::string& name) {
  if (name == "-") {
    name_ = "standard output";
    fd_ = STDOUT_FILENO;
    return true;
  }
  name_ = name;
  fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    fail("create");
    return false;
  }
  return true;
}

void OutputFile::fail(const char* action) {
  // Later failures must not hide the first one, which names the cause.
  if (error_.empty()) {
    error_ = std::string("cannot ") + action + ' ' + name_ + ": " +
             std::strerror(errno);
  }
}

void OutputFile::write(std::string_view text) {
  if (!error_.empty()) {
    return;
  }
  pending_ += text;
  if (pending_.size() >= pieceBytes) {
    flush();
  }
}

void OutputFile::flush() {
  const char* data = pending_.data();
  std::size_t size = pending_.size();
  while (size > 0 && error_.empty()) {
    ssize_t written = ::write(fd_, data, size);
    // A signal interrupted the call before anything was written, so the same piece is tried again.
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      fail("write");
      break;
    }
    // A write may take only part: if 40000 of 65536 bytes go out, the loop continues with the
    // other 25536.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  pending_.clear();
}

bool OutputFile::close() {
  flush();
  int fd = fd_;
  // Cleared first, so the destructor does not close the descriptor a second time.
  fd_ = -1;
  // Standard output stays open for whoever shares it; a file's close can
  // still report that its data did not reach the disk.
  if (fd > STDERR_FILENO && ::close(fd) != 0) {
    fail("close");
  }
  return error_.empty();
}
