// Preloaded by the tests to make close() report a failure on one output, as
// a full disk on a network file system does: a file whose path starts with
// DAT2SVG_FAIL_CLOSE (the output, or the temporary file beside it) is
// closed, and close returns -1 with EIO.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isNamedOutput(int fd) {
  const char* named = std::getenv("DAT2SVG_FAIL_CLOSE");
  if (!named) {
    return false;
  }
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  ssize_t length = ::readlink(link, target, sizeof target - 1);
  if (length < 0) {
    return false;
  }
  target[length] = '\0';
  return std::strncmp(target, named, std::strlen(named)) == 0;
}

}  // namespace

extern "C" int close(int fd) {
  using Close = int (*)(int);
  static Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
  bool fail = isNamedOutput(fd);
  int result = realClose(fd);
  if (fail) {
    errno = EIO;
    return -1;
  }
  return result;
}
