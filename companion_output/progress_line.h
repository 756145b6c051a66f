// The one progress line of a long run on a terminal, the companions' both:
// after about two seconds, how much of the input is read and how much
// output is written, rewritten in place on standard error a few times a
// second and cleared at the end. Nothing of it when standard error is not
// a terminal.
#pragma once

#include <signal.h>

#include <string>

namespace companion {

// One at a time per process. The line is drawn from a timer's signal
// (SIGALRM, restarting what it interrupts), which reads how far the two
// descriptors are (their offsets) and writes the line: no reading loop
// needs to call anything. COMPANION_PROGRESS_AFTER_MS, where set, is the
// wait before the first line in milliseconds instead of 2000 (for tests).
class ProgressLine {
 public:
  // `label` opens the line ("dxfprep: part.dxf"); `input` is the
  // descriptor read (its size, when it has one, is the whole), `output`
  // the one written, either -1 for none.
  ProgressLine(const std::string& label, int input, int output);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The timer stopped and the line cleared, for good.
  void stop();

  // What a reading of several is doing, as "check 2/4" (static text).
  static void setStep(const char* step);
};

// Holds the line back for its lifetime (the line cleared, the timer's
// signal held), so that a message on standard error is not written into
// it.
class ProgressLineHeld {
 public:
  ProgressLineHeld();
  ~ProgressLineHeld();
  ProgressLineHeld(const ProgressLineHeld&) = delete;
  ProgressLineHeld& operator=(const ProgressLineHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace companion
