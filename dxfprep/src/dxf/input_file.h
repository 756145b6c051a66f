// Opening the drawing that is read, a file or standard input, and its name
// in messages.
#pragma once

#include <optional>
#include <string>

#include "companion_output/output_file.h"

namespace dxfprep {

// The drawing being read: a file by its name, or standard input for "-".
// Closed when it goes.
class InputFile {
 public:
  // Throws FileError when the file cannot be opened, DxfError when it is a
  // folder.
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int descriptor() const {
    return descriptor_;
  }
  // What no output may be.
  std::optional<companion::FileIdentity> identity() const {
    return identity_;
  }

 private:
  int descriptor_ = -1;
  bool owned_ = false;
  std::optional<companion::FileIdentity> identity_;
};

// The input's name for messages: as given, or "standard input".
std::string inputDisplayName(const std::string& name);

}  // namespace dxfprep
