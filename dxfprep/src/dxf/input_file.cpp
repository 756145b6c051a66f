/*
 * Opens the drawing to be read, or takes standard input for "-", and refuses a folder. The
 * constructor does all the work, and owned_ records whether the descriptor is this object's to
 * close.
 */
#include "dxf/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/dxf_error.h"

namespace dxfprep {

std::string inputDisplayName(const std::string& name) {
  return name == "-" ? "standard input" : name;
}

InputFile::InputFile(const std::string& name) {
  if (name == "-") {
    descriptor_ = STDIN_FILENO;
  } else {
    descriptor_ = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    owned_ = descriptor_ >= 0;
  }
  struct stat status;
  if (descriptor_ < 0 || fstat(descriptor_, &status) != 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    if (owned_) {
      close(descriptor_);
    }
    throw FileError("cannot read '" + inputDisplayName(name) +
                    "': " + std::strerror(error));
  }
  // Opening a folder read-only succeeds, so it has to be caught here. The destructor does not run
  // when a constructor throws, hence the close.
  if (S_ISDIR(status.st_mode)) {
    if (owned_) {
      close(descriptor_);
    }
    throw DxfError("a folder, not a DXF drawing");
  }
  identity_ = companion::identityOf(descriptor_);
}

InputFile::~InputFile() {
  if (owned_) {
    close(descriptor_);  // read only: its outcome changes nothing
  }
}

}  // namespace dxfprep
