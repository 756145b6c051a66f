// A fuzz input as a file that the companions can open: the bytes in an
// anonymous file in memory, read through its descriptor or by its name
// under /proc/self/fd.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size)
      : descriptor_(memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (descriptor_ < 0) {
      std::abort();  // the machine, not the input
    }
    std::size_t written = 0;
    while (written < size) {
      ssize_t count = ::write(descriptor_, data + written, size - written);
      if (count <= 0) {
        std::abort();
      }
      written += static_cast<std::size_t>(count);
    }
    ::lseek(descriptor_, 0, SEEK_SET);
  }
  explicit MemoryFile(const std::string& bytes)
      : MemoryFile(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   bytes.size()) {}
  ~MemoryFile() {
    ::close(descriptor_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Open at the start of the bytes.
  int descriptor() const {
    return descriptor_;
  }
  // A name that opens the bytes afresh, from their start.
  std::string path() const {
    return "/proc/self/fd/" + std::to_string(descriptor_);
  }

 private:
  int descriptor_;
};
