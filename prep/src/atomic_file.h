#pragma once

#include <fstream>
#include <string>

namespace dxfprep {

// An output file written under a temporary name beside its final one and
// renamed only on commit, so that a failed run leaves no half-written
// drawing and an existing file untouched.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path);  // throws FileError
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::ostream& stream() {
    return stream_;
  }
  void commit();  // throws FileError

 private:
  std::string path_;
  std::string temporaryPath_;
  std::ofstream stream_;
  bool committed_ = false;
};

}  // namespace dxfprep
