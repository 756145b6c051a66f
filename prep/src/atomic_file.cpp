/*
 * Output goes to a uniquely named temporary file in the target's directory, which the caller fills
 * through stream() and commit() renames over the target. Until commit() succeeds, the destructor
 * deletes the temporary file, so an exception on the way leaves the target as it was.
 */
#include "atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dxf_error.h"

namespace dxfprep {
namespace {

std::string systemError(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

// mkstemp makes the file private; give it the mode a new file would get.
void applyUsualMode(int descriptor) {
  // umask can only be read by setting it, so it is set to 0 and put back at once; a mask of 022
  // gives mode 0644.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, static_cast<mode_t>(0666 & ~mask));
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  std::string pattern = path_ + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = mkstemp(name.data());
  if (descriptor < 0)
    throw FileError(systemError("cannot create", path_));
  applyUsualMode(descriptor);
  close(descriptor);
  temporaryPath_ = name.data();
  stream_.open(temporaryPath_, std::ios::binary | std::ios::trunc);
  if (!stream_) {
    // The destructor does not run when the constructor throws, so the file is removed here.
    std::remove(temporaryPath_.c_str());
    throw FileError(systemError("cannot write", path_));
  }
}

AtomicFile::~AtomicFile() {
  if (!committed_) {
    stream_.close();
    std::remove(temporaryPath_.c_str());
  }
}

void AtomicFile::commit() {
  // Closing flushes what is still buffered, so a write that fails only then is caught before the
  // rename.
  stream_.close();
  if (stream_.fail())
    throw FileError(systemError("cannot write", path_));
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    throw FileError(systemError("cannot write", path_));
  }
  committed_ = true;
}

}  // namespace dxfprep
