// The signals that end a run, and the temporary file each of them removes
// first. The only other signal the companions handle is the progress
// line's timer (progress_line.h).
#pragma once

#include <signal.h>

namespace companion {

// The signals that end a run by default and that a user or a pipeline
// sends to stop one: INT, TERM, HUP and PIPE.
//
// While a temporary file is recorded, each of them that is not ignored
// first removes that file and then ends the process as it would have ended
// anyway (the default action, raised again). The handler only unlinks a
// name kept in static storage, so it is safe at any point of the run.
void recordTemporaryFile(int folder, const char* name);
void forgetTemporaryFile();

// Holds the ending signals back for its lifetime, so that making, renaming
// or removing a temporary file and recording it happen as one step.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace companion
