/*
 * Collects stream output in one block and passes it to a descriptor when the block fills, on a
 * flush or on drain(). All paths end in writeAll, which remembers the first error and throws it
 * again on later calls, so output cannot resume after a gap.
 */
#include "companion_output/descriptor_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "companion_output/output_error.h"

namespace companion {

OutputError outputError(const std::string& what, const std::string& name,
                        int error) {
  return OutputError(what + " '" + name + "': " + std::strerror(error));
}

// The block must hold at least one character, since overflow stores one right after draining.
DescriptorBuffer::DescriptorBuffer(size_t blockSize) : block_(blockSize) {
  setp(block_.data(), block_.data() + block_.size());
}

void DescriptorBuffer::attach(int descriptor, std::string displayName) {
  descriptor_ = descriptor;
  displayName_ = std::move(displayName);
}

void DescriptorBuffer::writeAll(const char* data, size_t size) {
  if (failure_ != 0) {
    throw outputError("cannot write", displayName_, failure_);
  }
  while (size > 0) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted one is simply repeated.
    ssize_t written = ::write(descriptor_, data, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write that takes nothing without saying why would repeat forever.
      failure_ = written < 0 ? errno : EIO;
      throw outputError("cannot write", displayName_, failure_);
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

void DescriptorBuffer::drain() {
  size_t pending = static_cast<size_t>(pptr() - pbase());
  // Emptied before the write, so bytes whose write throws are not sent a second time. The bytes
  // themselves stay in block_, as setp moves only the pointers.
  setp(block_.data(), block_.data() + block_.size());
  writeAll(block_.data(), pending);
}

void DescriptorBuffer::discard() {
  setp(block_.data(), block_.data() + block_.size());
  // An earlier error is kept. Otherwise ECANCELED makes later writes throw, even a drain with
  // nothing pending.
  failure_ = failure_ != 0 ? failure_ : ECANCELED;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  drain();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize DescriptorBuffer::xsputn(const char* data,
                                         std::streamsize size) {
  auto count = static_cast<size_t>(size);
  auto room = static_cast<size_t>(epptr() - pptr());
  if (count <= room) {
    std::memcpy(pptr(), data, count);
    pbump(static_cast<int>(count));
    return size;
  }
  // Older bytes go first to keep the order. Data of a whole block or more then skips the copy and
  // is written directly.
  drain();
  if (count < block_.size()) {
    std::memcpy(pptr(), data, count);
    pbump(static_cast<int>(count));
  } else {
    writeAll(data, count);
  }
  return size;
}

int DescriptorBuffer::sync() {
  drain();
  return 0;
}

}  // namespace companion
