/*
 * Reports failures on the error output and, when the trap is armed, ends the process on a
 * floating-point fault. Unarmed, it only sets a flag and returns, so callers must be able to go
 * on.
 */
#include "driver/failure_report.h"

#include <cstdlib>
#include <cstring>

#include "driver/converter_state.h"
#include "driver/exit_status.h"
#include "output/dat_writer.h"

namespace {

const char* faultName(FloatingPointFault fault) {
  switch (fault) {
    case FloatingPointFault::overflow:
      return "Overflow";
    case FloatingPointFault::domain:
      return "Domain";
  }
  return "Domain";
}

}  // namespace

void endRunOnFloatingPointError(FloatingPointFault fault) {
  if (!state.floatingPointTrapArmed) {
    state.floatingPointFaultSeen = true;
    return;
  }
  // The records written so far reach the console and the DAT file.
  bool datClosed = closeDatFile();
  // Flushed before the error text, so the records come out ahead of it.
  fflush(state.consoleOut);
  if (!datClosed) {
    reportFileFailure("write", state.datName, state.datWriteError);
  }
  fprintf(state.errorOut,
          "Floating point error: %s.\r\nAbnormal program termination\r\n",
          faultName(fault));
  fflush(state.errorOut);
  std::exit(exitFloatingPointError);
}

// The caller passes the saved errno value, since later library calls may have changed errno
// itself.
void reportFileFailure(const char* action, const char* fileName, int error) {
  fprintf(state.errorOut, "dxf2dat: cannot %s %s: %s\r\n", action, fileName,
          std::strerror(error));
  fflush(state.errorOut);
}
