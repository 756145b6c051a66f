/*
 * Opens, completes or gives up one output. The constructor sorts the name into standard output,
 * something written in place, or a temporary file; bytes then pass through stream_ and buffer_ to
 * the descriptor. commit() drains, syncs, closes and renames, in that order. Every failure, and
 * the destructor, ends in abandon(), which acts once and releases whatever is still held.
 */
#include "companion_output/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "companion_output/ending_signals.h"
#include "companion_output/output_target.h"

namespace companion {
namespace {

// Counted from zero, so the attempt that gives up is the 101st name already taken.
constexpr int mostNameTries = 100;
constexpr mode_t permissionBits = 07777;
constexpr const char* standardOutputName = "standard output";

FileIdentity identityFromStatus(const struct stat& status) {
  return {status.st_dev, status.st_ino};
}

bool isInput(const struct stat& status, std::optional<FileIdentity> input) {
  return input && identityFromStatus(status) == *input;
}

// Seeded once per process. The names need not be unique by themselves, since the exclusive create
// detects one that is taken.
unsigned long randomNumber() {
  static std::mt19937_64 generator{std::random_device{}()};
  return static_cast<unsigned long>(generator());
}

long longestNameIn(int folder) {
  // The result is -1 both on an error and where there is no fixed limit; NAME_MAX stands in for
  // either.
  long longest = fpathconf(folder, _PC_NAME_MAX);
  return longest > 0 ? longest : NAME_MAX;
}

}  // namespace

std::optional<FileIdentity> identityOf(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    return std::nullopt;
  }
  return identityFromStatus(status);
}

std::optional<FileIdentity> identityOfPath(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return identityFromStatus(status);
}

OutputFile::OutputFile(const std::string& name,
                       std::optional<FileIdentity> input)
    : displayName_(name == "-" ? standardOutputName : name), stream_(&buffer_) {
  // With badbit in the mask, the stream rethrows an OutputError from the buffer; otherwise it
  // would swallow the exception and only set the bit.
  stream_.exceptions(std::ios::badbit);
  try {
    open(name, input);
  } catch (...) {
    abandon();  // no destructor runs for what the constructor left
    throw;
  }
  buffer_.attach(descriptor_, displayName_);
}

void OutputFile::open(const std::string& name,
                      std::optional<FileIdentity> input) {
  if (name == "-") {
    openStandardOutput(input);
    return;
  }
  struct stat status;
  // Follows links, so a symlink is judged by its target. One that leads nowhere gives ENOENT and
  // counts as a new file.
  bool exists = stat(name.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) {
    fail("cannot write", errno);
  }
  if (exists && S_ISDIR(status.st_mode)) {
    refuse("it is a folder");
  }
  if (exists && isInput(status, input)) {
    refuse("it is the input");
  }
  if (exists && !S_ISREG(status.st_mode)) {
    openInPlace(name, input);
  } else {
    openTemporary(name, exists ? &status : nullptr);
  }
}

OutputFile::~OutputFile() {
  abandon();
}

// The error number comes in as an argument because the calls in abandon() may overwrite errno
// before the message is made.
void OutputFile::fail(const std::string& what, int error) {
  abandon();
  throw outputError(what, displayName_, error);
}

void OutputFile::failInFolder(const std::string& folder, int error) {
  abandon();
  throw outputError("cannot write in folder", folder, error);
}

void OutputFile::refuse(const std::string& reason) {
  abandon();
  throw OutputError("cannot write '" + displayName_ + "': " + reason);
}

void OutputFile::openStandardOutput(std::optional<FileIdentity> input) {
  // Set before anything can fail, since abandon() relies on the kind to leave standard output
  // open.
  kind_ = Kind::standardOutput;
  descriptor_ = STDOUT_FILENO;
  struct stat status;
  if (fstat(descriptor_, &status) != 0) {
    throw outputError("cannot write", displayName_, errno);
  }
  if (isInput(status, input)) {
    refuse("it is the input");
  }
  // Standard output may be redirected to a file, which commit() then syncs; on a pipe or terminal
  // fsync would fail.
  regular_ = S_ISREG(status.st_mode);
}

// A device, FIFO or socket is the thing the user wants written: it is
// opened as it stands, and checked again once open, as it may have changed.
void OutputFile::openInPlace(const std::string& name,
                             std::optional<FileIdentity> input) {
  kind_ = Kind::inPlace;
  // Nothing is created here, and O_NOCTTY keeps a terminal opened as output from becoming the
  // controlling one.
  descriptor_ = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor_ < 0) {
    fail("cannot write", errno);
  }
  struct stat status;
  if (fstat(descriptor_, &status) != 0) {
    fail("cannot write", errno);
  }
  if (isInput(status, input)) {
    refuse("it is the input");
  }
  if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
    refuse("it changed while it was being opened");
  }
}

void OutputFile::openTemporary(const std::string& name,
                               const struct stat* existing) {
  kind_ = Kind::temporary;
  regular_ = true;
  OutputTarget target = resolveOutputTarget(name, displayName_);
  // The name is empty for an empty path or one that ends in a slash, such as "new/", which can
  // only mean a folder.
  if (target.name.empty()) {
    fail("cannot write", name.empty() ? ENOENT : EISDIR);
  }
  // O_PATH gives a handle for naming files without needing read permission on the folder.
  // Creating, renaming and removing all go through it, so they reach the same folder even if its
  // path changes meanwhile.
  folder_ = ::open(target.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) {
    failInFolder(target.folder, errno);
  }
  finalName_ = target.name;
  long longest = longestNameIn(folder_);
  for (int tries = 0; descriptor_ < 0; ++tries) {
    std::string candidate =
        temporaryNameFor(finalName_, longest, randomNumber());
    // Held from before the file exists until it is recorded; a signal in between would leave it
    // behind. The hold ends with each try.
    EndingSignalsHeld held;
    // O_EXCL makes the call fail when the name exists, even as a link, so no other file is opened.
    // Just that failure leads to another name.
    descriptor_ = openat(folder_, candidate.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) {
      temporaryName_ = candidate;
      recordTemporaryFile(folder_, temporaryName_.c_str());
    } else if (errno != EEXIST || tries == mostNameTries) {
      failInFolder(target.folder, errno);
    }
  }
  if (!existing) {
    return;  // created with the usual mode, 0666 less the umask
  }
  // The bits after the owner, since a change of owner clears the set-user-ID
  // bits.
  if (existing->st_uid != geteuid() || existing->st_gid != getegid()) {
    if (fchown(descriptor_, existing->st_uid, existing->st_gid) != 0) {
      // Only root can give a file away: anyone else's replaced file becomes
      // theirs, as does any file they write.
    }
  }
  // The umask does not touch fchmod, so the old bits come back exactly: a mode of 0100640 is
  // masked to 0640, dropping the file type.
  if (fchmod(descriptor_, existing->st_mode & permissionBits) != 0) {
    fail("cannot write", errno);
  }
}

void OutputFile::commit() {
  if (finished_) {
    refuse("it is closed already");
  }
  try {
    buffer_.drain();
  } catch (const OutputError&) {
    abandon();
    throw;
  }
  // Synced before the rename, so that after a crash the final name does not stand for contents
  // that had not reached the disk.
  if (regular_ && fsync(descriptor_) != 0) {
    fail("cannot write", errno);
  }
  int descriptor = descriptor_;
  // Cleared before the close: even a failed close may have freed the number, and abandon() must
  // not close it again.
  descriptor_ = -1;
  if (close(descriptor) != 0) {
    fail("cannot write", errno);
  }
  if (kind_ == Kind::temporary) {
    // The hold spans the rename and the forgetting, so the handler cannot act on a temporary name
    // that has already been given up.
    EndingSignalsHeld held;
    if (renameat(folder_, temporaryName_.c_str(), folder_,
                 finalName_.c_str()) != 0) {
      fail("cannot replace", errno);
    }
    forgetTemporaryFile();
    temporaryName_.clear();
  }
  abandon();  // closes the folder; nothing is left to remove
}

void OutputFile::abandon() noexcept {
  if (finished_) {
    return;
  }
  // Set first, so that further calls return at once, including the destructor's after a commit.
  finished_ = true;
  // Later writes to the stream throw instead of reaching a descriptor that is closed or reused.
  buffer_.discard();
  if (descriptor_ >= 0 && kind_ != Kind::standardOutput) {
    close(descriptor_);
  }
  descriptor_ = -1;
  if (!temporaryName_.empty()) {
    EndingSignalsHeld held;
    unlinkat(folder_, temporaryName_.c_str(), 0);
    forgetTemporaryFile();
    temporaryName_.clear();
  }
  if (folder_ >= 0) {
    // Closed last: the removal above and the signal handler's record both use this descriptor.
    close(folder_);
  }
  folder_ = -1;
}

}  // namespace companion
