// The one fault shim of the tests: preloaded into a companion program
// (LD_PRELOAD) to make one system call fail, so that every point where a
// file operation can fail is tried in turn:
//   FAULT_CALL   open, read, write, fsync, close, fchmod or rename
//   FAULT_AT     which call of that kind fails, counted from 1
//   FAULT_ERRNO  the error it fails with; after EINTR, as after a signal,
//                the program is to make the call again
//   FAULT_SHORT  when set, that write takes only half its bytes
//   FAULT_REPORT a file that gets a line when the fault was made
// Counted are opens of relative names (the test's own files, not the
// libraries'), reads of what they opened, and writes, fsyncs, closes and
// fchmods of what they opened for writing. A failed close closes the file
// all the same, as a full disk on a network file system does.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int mostDescriptors = 1024;

enum Tracked : char { untracked, reading, writing };
Tracked tracked[mostDescriptors];

const char* faultCall = nullptr;
long faultAt = 0;
int faultErrno = EIO;
bool faultShort = false;
const char* faultReport = nullptr;
long calls = 0;

__attribute__((constructor)) void readSettings() {
  faultCall = getenv("FAULT_CALL");
  const char* at = getenv("FAULT_AT");
  const char* error = getenv("FAULT_ERRNO");
  faultAt = at ? atol(at) : 0;
  faultErrno = error ? atoi(error) : EIO;
  faultShort = getenv("FAULT_SHORT") != nullptr;
  faultReport = getenv("FAULT_REPORT");
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void report(const char* call) {
  if (!faultReport) {
    return;
  }
  int descriptor = next<int (*)(const char*, int, ...)>("open")(
      faultReport, O_WRONLY | O_CREAT | O_APPEND, 0644);
  char line[64];
  int length = snprintf(line, sizeof line, "%s %ld\n", call, faultAt);
  next<ssize_t (*)(int, const void*, size_t)>("write")(
      descriptor, line, static_cast<size_t>(length));
  next<int (*)(int)>("close")(descriptor);
}

// Whether this call is the one to fail.
bool faultNow(const char* call) {
  if (!faultCall || strcmp(faultCall, call) != 0) {
    return false;
  }
  if (++calls != faultAt) {
    return false;
  }
  report(call);
  return true;
}

bool isTracked(int descriptor, Tracked kind) {
  return descriptor >= 0 && descriptor < mostDescriptors &&
         tracked[descriptor] == kind;
}

int track(int descriptor, int flags) {
  if (descriptor >= 0 && descriptor < mostDescriptors) {
    tracked[descriptor] =
        (flags & (O_WRONLY | O_RDWR)) != 0 ? writing : reading;
  }
  return descriptor;
}

mode_t modeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

extern "C" {

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  bool counted = path[0] != '/';
  if (counted && faultNow("open")) {
    errno = faultErrno;
    return -1;
  }
  int descriptor = next<int (*)(int, const char*, int, ...)>("openat")(
      folder, path, flags, mode);
  return counted ? track(descriptor, flags) : descriptor;
}

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openat(AT_FDCWD, path, flags, mode);
}

ssize_t read(int descriptor, void* buffer, size_t size) {
  if (isTracked(descriptor, reading) && faultNow("read")) {
    errno = faultErrno;
    return -1;
  }
  return next<ssize_t (*)(int, void*, size_t)>("read")(descriptor, buffer,
                                                       size);
}

ssize_t write(int descriptor, const void* buffer, size_t size) {
  if (isTracked(descriptor, writing) && faultNow("write")) {
    if (!faultShort) {
      errno = faultErrno;
      return -1;
    }
    size = size > 1 ? size / 2 : size;
  }
  return next<ssize_t (*)(int, const void*, size_t)>("write")(descriptor,
                                                              buffer, size);
}

int fsync(int descriptor) {
  if (isTracked(descriptor, writing) && faultNow("fsync")) {
    errno = faultErrno;
    return -1;
  }
  return next<int (*)(int)>("fsync")(descriptor);
}

int fchmod(int descriptor, mode_t mode) {
  if (isTracked(descriptor, writing) && faultNow("fchmod")) {
    errno = faultErrno;
    return -1;
  }
  return next<int (*)(int, mode_t)>("fchmod")(descriptor, mode);
}

int close(int descriptor) {
  bool wasWriting = isTracked(descriptor, writing);
  if (descriptor >= 0 && descriptor < mostDescriptors) {
    tracked[descriptor] = untracked;
  }
  int result = next<int (*)(int)>("close")(descriptor);
  // Closed all the same, as a failed close leaves the descriptor.
  if (wasWriting && faultNow("close")) {
    errno = faultErrno;
    return -1;
  }
  return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (faultNow("rename")) {
    errno = faultErrno;
    return -1;
  }
  return next<int (*)(int, const char*, int, const char*)>("renameat")(
      fromFolder, from, toFolder, to);
}

int rename(const char* from, const char* to) {
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}
}
