// The DAT file made in the same run, by the converter's own code, from the
// prepared drawing kept in a scratch file.
#pragma once

#include <ostream>
#include <string>

namespace dxfprep {

// A file of the run's own in the system's temporary folder, without a name
// from the start (tmpfile), so that nothing is left of it however the run
// ends. Throws FileError when none can be made.
class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  int descriptor() const;

 private:
  void* file_;  // the FILE of tmpfile
};

// Converts the prepared drawing, whole in `prepared`, into the DAT file by
// the converter's own code, and writes the DAT file's bytes to `dat`. The
// converter's echo of the records goes nowhere. With `streamed` the records
// go into `dat` as the converter makes them: for an output of which a
// failure leaves nothing (a temporary file renamed on success, a string).
// Without, they are gathered in a scratch file and written only once the
// conversion has succeeded, so that a device or a pipe gets the whole DAT
// file or nothing. Throws DxfError when a value goes beyond the range of a
// double, FileError when a scratch file fails, and what `dat` throws.
void convertToDat(const ScratchFile& prepared, std::ostream& dat,
                  const std::string& datName, bool streamed);

}  // namespace dxfprep
