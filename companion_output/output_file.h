// The outputs of the companion programs, written by one rule. No other file
// of theirs creates, replaces or renames a file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <ostream>
#include <string>

#include "companion_output/descriptor_buffer.h"
#include "companion_output/output_error.h"

namespace companion {

// What makes two names the same file, however each is reached.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of an open descriptor, or of the file a path names
// (following links); nothing when there is none.
std::optional<FileIdentity> identityOf(int descriptor);
std::optional<FileIdentity> identityOfPath(const std::string& path);

// One output of a run, by its name on the command line:
//   "-"                     standard output, written as it is made;
//   a device, FIFO, socket  opened and written in place, never replaced;
//   a folder, or the input  refused before anything is written;
//   anything else           a new or replaced regular file: written under a
//                           temporary name beside it (beside the target of
//                           a symlink, which is followed) and renamed over
//                           it on commit, keeping a replaced file's
//                           permission bits. Until then the temporary file
//                           is removed by abandon(), by the destructor, and
//                           by a signal that ends the run (INT, TERM, HUP,
//                           PIPE).
// One output with a temporary file at a time per process.
class OutputFile {
 public:
  // Throws OutputError, having written nothing; where no file can be made
  // in the folder, the message names the folder.
  OutputFile(const std::string& name, std::optional<FileIdentity> input);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The bytes of the output. A failed write throws OutputError out of the
  // stream operation that made it.
  std::ostream& stream() {
    return stream_;
  }
  // Where the bytes go, for the progress line to see how far they are.
  int descriptor() const {
    return descriptor_;
  }
  // The name for messages: as given, or "standard output".
  const std::string& displayName() const {
    return displayName_;
  }

  // Whether the bytes go to a temporary file that only commit() gives its
  // name: one that a failed run leaves nothing of.
  bool temporary() const {
    return kind_ == Kind::temporary;
  }

  // Writes what is buffered, makes a file durable (fsync), closes it and
  // renames a temporary file over its final name. Standard output is closed
  // too, so that a failure to close it is seen. On failure the temporary
  // file is removed and OutputError thrown.
  void commit();
  // Gives the output up: a temporary file is removed, nothing more is
  // written. Harmless after commit and when called twice.
  void abandon() noexcept;

 private:
  enum class Kind { standardOutput, inPlace, temporary };

  void open(const std::string& name, std::optional<FileIdentity> input);
  void openStandardOutput(std::optional<FileIdentity> input);
  void openInPlace(const std::string& name, std::optional<FileIdentity> input);
  void openTemporary(const std::string& name, const struct stat* existing);
  [[noreturn]] void fail(const std::string& what, int error);
  // The file cannot be made in its folder: the folder is the trouble.
  [[noreturn]] void failInFolder(const std::string& folder, int error);
  [[noreturn]] void refuse(const std::string& reason);

  std::string displayName_;
  Kind kind_ = Kind::inPlace;
  int descriptor_ = -1;
  bool regular_ = false;  // fsync applies
  bool finished_ = false;
  int folder_ = -1;  // the temporary file's folder, open
  std::string temporaryName_;
  std::string finalName_;  // within folder_
  DescriptorBuffer buffer_;
  std::ostream stream_;
};

}  // namespace companion
