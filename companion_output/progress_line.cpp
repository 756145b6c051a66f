#include "companion_output/progress_line.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace companion {
namespace {

constexpr long usualWaitMs = 2000;
constexpr long redrawMs = 250;
constexpr std::size_t mostLine = 200;

// What the handler reads: written only while its signal is held or the
// timer is not running.
char label[120];
int inputFd = -1;
int outputFd = -1;
long long inputSize = -1;  // unknown
const char* volatile step = nullptr;
volatile sig_atomic_t running = 0;
volatile sig_atomic_t shownLength = 0;  // of the line on the terminal
bool handlerSet = false;

// Text built without the library's formatting, which a signal handler may
// not call.
struct LineText {
  char text[mostLine + 8];
  std::size_t length = 0;

  void add(const char* s) {
    while (*s && length < mostLine) {
      text[length++] = *s++;
    }
  }
  void addWhole(unsigned long long value) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (count > 0 && length < mostLine) {
      text[length++] = digits[--count];
    }
  }
  // Megabytes with one decimal: 157.3 MB.
  void addMegabytes(long long bytes) {
    auto tenths = static_cast<unsigned long long>(bytes) * 10 / 1000000;
    addWhole(tenths / 10);
    add(".");
    addWhole(tenths % 10);
    add(" MB");
  }
};

void writeAll(const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t done = ::write(STDERR_FILENO, text, length);
    if (done <= 0) {
      return;  // a terminal that cannot take the line gets none
    }
    text += done;
    length -= static_cast<std::size_t>(done);
  }
}

// The line wiped: spaces over what was shown, the cursor back at its
// start.
void clearShown() {
  if (shownLength == 0) {
    return;
  }
  LineText blank;
  blank.add("\r");
  for (sig_atomic_t i = 0; i < shownLength && blank.length < mostLine; ++i) {
    blank.add(" ");
  }
  blank.add("\r");
  writeAll(blank.text, blank.length);
  shownLength = 0;
}

extern "C" void drawProgress(int) {
  if (!running) {
    return;  // a tick that came as the line was stopped
  }
  int savedErrno = errno;
  LineText line;
  line.add("\r");
  line.add(label);
  line.add(": ");
  if (const char* now = step) {
    line.add(now);
    line.add(", ");
  }
  off_t read = inputFd >= 0 ? ::lseek(inputFd, 0, SEEK_CUR) : -1;
  if (read >= 0) {
    line.addMegabytes(read);
    if (inputSize >= 0) {
      line.add(" of ");
      line.addMegabytes(inputSize);
    }
    line.add(" read");
  }
  off_t written = outputFd >= 0 ? ::lseek(outputFd, 0, SEEK_CUR) : -1;
  if (written >= 0) {
    line.add(read >= 0 ? ", " : "");
    line.addMegabytes(written);
    line.add(" written");
  }
  auto length = static_cast<sig_atomic_t>(line.length - 1);
  for (sig_atomic_t i = length; i < shownLength; ++i) {
    line.add(" ");  // over the end of a longer line before
  }
  writeAll(line.text, line.length);
  shownLength = std::max(length, static_cast<sig_atomic_t>(shownLength));
  errno = savedErrno;
}

long waitMs() {
  const char* text = std::getenv("COMPANION_PROGRESS_AFTER_MS");
  if (text && *text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end == '\0' && value > 0) {
      return value;
    }
  }
  return usualWaitMs;
}

itimerval timerOf(long firstMs, long everyMs) {
  itimerval timer{};
  timer.it_value.tv_sec = firstMs / 1000;
  timer.it_value.tv_usec = (firstMs % 1000) * 1000;
  timer.it_interval.tv_sec = everyMs / 1000;
  timer.it_interval.tv_usec = (everyMs % 1000) * 1000;
  return timer;
}

sigset_t alarmSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGALRM);
  return set;
}

}  // namespace

ProgressLine::ProgressLine(const std::string& text, int input, int output) {
  if (running || !::isatty(STDERR_FILENO)) {
    return;
  }
  std::strncpy(label, text.c_str(), sizeof label - 1);
  label[sizeof label - 1] = '\0';
  inputFd = input;
  outputFd = output;
  struct stat status {};
  inputSize =
      input >= 0 && ::fstat(input, &status) == 0 && S_ISREG(status.st_mode)
          ? static_cast<long long>(status.st_size)
          : -1;
  step = nullptr;
  shownLength = 0;
  // The handler stays once set: a tick still on its way when the line is
  // stopped must find it, not end the run.
  if (!handlerSet) {
    struct sigaction drawing {};
    drawing.sa_handler = drawProgress;
    sigemptyset(&drawing.sa_mask);
    drawing.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &drawing, nullptr);
    handlerSet = true;
  }
  itimerval timer = timerOf(waitMs(), redrawMs);
  setitimer(ITIMER_REAL, &timer, nullptr);
  running = 1;
}

ProgressLine::~ProgressLine() {
  stop();
}

void ProgressLine::stop() {
  if (!running) {
    return;
  }
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigset_t set = alarmSet();
  sigset_t saved;
  sigprocmask(SIG_BLOCK, &set, &saved);
  clearShown();
  running = 0;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

void ProgressLine::setStep(const char* now) {
  step = now;
}

ProgressLineHeld::ProgressLineHeld() {
  sigset_t set = alarmSet();
  sigprocmask(SIG_BLOCK, &set, &saved_);
  clearShown();
}

ProgressLineHeld::~ProgressLineHeld() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace companion
