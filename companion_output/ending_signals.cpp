/*
 * Removes a recorded temporary file when a signal ends the process. Recording installs the handler
 * and saves the previous actions; forgetting puts them back. Both change what the handler reads,
 * so callers wrap them, together with the file operation they belong to, in an EndingSignalsHeld.
 */
#include "companion_output/ending_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace companion {
namespace {

constexpr std::array<int, 4> endingSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// What the handler reads: written only while the signals are held.
int temporaryFolder = -1;
char temporaryName[NAME_MAX + 1];
volatile sig_atomic_t temporaryRecorded = 0;

std::array<struct sigaction, endingSignals.size()> previousActions;
std::array<bool, endingSignals.size()> handled{};

// Runs at any point of the program, so it keeps to calls that POSIX allows in a handler: no
// allocation, no streams, no locks.
extern "C" void removeTemporaryAndEnd(int signal) {
  if (temporaryRecorded) {
    unlinkat(temporaryFolder, temporaryName, 0);
  }
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  sigaction(signal, &usual, nullptr);
  // Held until the handler returns, then delivered with the default action.
  raise(signal);
}

sigset_t endingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : endingSignals) {
    sigaddset(&set, signal);
  }
  return set;
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t set = endingSignalSet();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

// Restores the earlier mask instead of unblocking, so holds can nest: an inner one ending leaves
// the signals held for the outer one. A signal that arrived meanwhile is delivered once they are
// unblocked.
EndingSignalsHeld::~EndingSignalsHeld() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

void recordTemporaryFile(int folder, const char* name) {
  temporaryFolder = folder;
  std::strncpy(temporaryName, name, sizeof temporaryName - 1);
  temporaryName[sizeof temporaryName - 1] = '\0';
  temporaryRecorded = 1;
  struct sigaction removing {};
  removing.sa_handler = removeTemporaryAndEnd;
  // While the handler runs, the other ending signals wait too, so a second one cannot interrupt
  // the removal.
  removing.sa_mask = endingSignalSet();
  for (size_t i = 0; i < endingSignals.size(); ++i) {
    sigaction(endingSignals[i], nullptr, &previousActions[i]);
    // A signal the caller chose to ignore (nohup) stays ignored.
    handled[i] = previousActions[i].sa_handler != SIG_IGN;
    if (handled[i]) {
      sigaction(endingSignals[i], &removing, nullptr);
    }
  }
}

void forgetTemporaryFile() {
  // Without a record there are no saved actions to put back.
  if (!temporaryRecorded) {
    return;
  }
  temporaryRecorded = 0;
  for (size_t i = 0; i < endingSignals.size(); ++i) {
    if (handled[i]) {
      sigaction(endingSignals[i], &previousActions[i], nullptr);
    }
    handled[i] = false;
  }
}

}  // namespace companion
