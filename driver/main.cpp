// The program: sets up the process, then runs one conversion.
#include <fcntl.h>

#include <csignal>

#include "driver/converter_state.h"
#include "driver/start_up.h"

namespace {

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
  resetConverterState();
  state.floatingPointTrapArmed = true;
  return runConverter();
}
