#pragma once

#include <stdexcept>
#include <string>

namespace dxfprep {

// Anything that makes the input unusable: the run stops with status 2.
class DxfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be opened, written or renamed: also status 2.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The same, tied to a line of the input file.
inline DxfError errorAtLine(long line, const std::string& what) {
  return DxfError("line " + std::to_string(line) + ": " + what);
}

}  // namespace dxfprep
