// The program: sets up the process, then runs one conversion.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "driver/converter_state.h"
#include "driver/start_up.h"

namespace {

constexpr std::size_t consoleBufferChars = 256 * 1024;
char consoleBuffer[consoleBufferChars];

// A closed standard stream would hand its number to the next file opened,
// and the console echo would land in the DAT file.
void keepStandardStreamsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) {
      open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
  }
}

}  // namespace

int main() {
  keepStandardStreamsOpen();
  // The console echo is not data: a reader that goes away must not stop the
  // DAT file from being written whole.
  signal(SIGPIPE, SIG_IGN);
  // A terminal shows each record as it is written; anything else gets it in
  // large blocks.
  if (!isatty(STDOUT_FILENO)) {
    setvbuf(stdout, consoleBuffer, _IOFBF, consoleBufferChars);
  }
  resetConverterState();
  state.floatingPointTrapArmed = true;
  return runConverter();
}
