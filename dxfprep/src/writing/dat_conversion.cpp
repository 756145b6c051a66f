#include "writing/dat_conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include "base/dxf_error.h"
#include "driver/exit_status.h"
#include "driver/start_up.h"

namespace dxfprep {
namespace {

constexpr size_t copyBlock = 64 * 1024;
constexpr const char* preparedName = "the prepared drawing";

[[noreturn]] void scratchFailure(const std::string& what, int error) {
  throw FileError("cannot " + what +
                  " a temporary file: " + std::strerror(error));
}

// A stream of its own on a scratch file, from the start of the file; the
// converter closes it, the scratch file stays open.
FILE* streamOn(int descriptor, const char* mode) {
  if (lseek(descriptor, 0, SEEK_SET) != 0) {
    scratchFailure("rewind", errno);
  }
  int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    scratchFailure("open", errno);
  }
  FILE* stream = fdopen(copy, mode);
  if (!stream) {
    int error = errno;
    close(copy);
    scratchFailure("open", error);
  }
  return stream;
}

// Where the converter's echo of the records goes: the null device, opened
// for writing only, never made.
FILE* nowhere() {
  int descriptor = open("/dev/null", O_WRONLY | O_CLOEXEC);
  FILE* stream = descriptor < 0 ? nullptr : fdopen(descriptor, "w");
  if (!stream) {
    int error = errno;
    if (descriptor >= 0) {
      close(descriptor);
    }
    throw FileError(std::string("cannot open /dev/null: ") +
                    std::strerror(error));
  }
  return stream;
}

// The converter's messages, each "dxf2dat: ..." and CR LF, as one line.
std::string messagesOf(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\r') {
      continue;
    }
    line += c == '\n' ? ' ' : c;
  }
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

void copyAll(int descriptor, std::ostream& out) {
  if (lseek(descriptor, 0, SEEK_SET) != 0) {
    scratchFailure("rewind", errno);
  }
  std::vector<char> block(copyBlock);
  for (;;) {
    ssize_t got = read(descriptor, block.data(), block.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      scratchFailure("read", errno);
    }
    if (got == 0) {
      return;
    }
    out.write(block.data(), got);
  }
}

// The records written into the output stream as the converter makes them.
// What the stream throws is kept and thrown again once the converter is
// done, never through its C code.
struct StreamCookie {
  std::ostream* out;
  std::exception_ptr failure;
};

ssize_t writeToStream(void* cookie, const char* data, size_t size) {
  auto* target = static_cast<StreamCookie*>(cookie);
  // After a failure the stream is not touched again: its first error is
  // the one to tell.
  if (target->failure) {
    errno = EIO;
    return -1;
  }
  try {
    target->out->write(data, static_cast<std::streamsize>(size));
  } catch (...) {
    target->failure = std::current_exception();
  }
  if (target->failure || !*target->out) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

int closeNothing(void*) {
  return 0;  // the stream belongs to the caller
}

FILE* streamInto(StreamCookie& cookie) {
  cookie_io_functions_t functions{nullptr, writeToStream, nullptr,
                                  closeNothing};
  FILE* stream = fopencookie(&cookie, "w", functions);
  if (!stream) {
    throw std::bad_alloc();
  }
  return stream;
}

}  // namespace

ScratchFile::ScratchFile() : file_(std::tmpfile()) {
  if (!file_) {
    scratchFailure("make", errno);
  }
}

ScratchFile::~ScratchFile() {
  std::fclose(static_cast<FILE*>(file_));  // unnamed: nothing to keep
}

int ScratchFile::descriptor() const {
  return fileno(static_cast<FILE*>(file_));
}

void convertToDat(const ScratchFile& prepared, std::ostream& dat,
                  const std::string& datName, bool streamed) {
  std::optional<ScratchFile> records;
  if (!streamed) {
    records.emplace();
  }
  StreamCookie cookie{&dat, nullptr};
  FILE* console = nowhere();
  char* errorText = nullptr;
  size_t errorSize = 0;
  FILE* errors = open_memstream(&errorText, &errorSize);
  if (!errors) {
    std::fclose(console);
    throw std::bad_alloc();
  }
  FILE* dxf = nullptr;
  FILE* out = nullptr;
  try {
    dxf = streamOn(prepared.descriptor(), "r");
    out = streamed ? streamInto(cookie) : streamOn(records->descriptor(), "w");
  } catch (...) {
    for (FILE* stream : {dxf, console, errors}) {
      if (stream) {
        std::fclose(stream);
      }
    }
    std::free(errorText);
    throw;
  }
  int status =
      convertStreams(dxf, out, console, errors, preparedName, datName.c_str());
  std::fclose(console);  // the echo is not data
  std::fclose(errors);
  std::string messages = messagesOf(std::string(errorText, errorSize));
  std::free(errorText);
  if (cookie.failure) {
    std::rethrow_exception(cookie.failure);
  }
  if (status == exitFloatingPointError) {
    throw DxfError(
        "the DAT file cannot be made: a value goes beyond the range of a "
        "double in the conversion (an arc's centre or end point overflows)");
  }
  if (status != exitConverted) {
    throw FileError("the conversion failed: " + messages);
  }
  if (!streamed) {
    copyAll(records->descriptor(), dat);
  }
}

}  // namespace dxfprep
