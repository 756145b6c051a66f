/*
 * Runs a program in a child process, gathers its output and the way it ended, and renders byte
 * strings for failure messages. startProgram writes the typed input into a captures folder and
 * prepares all strings and pointer arrays before it forks; the child then connects its standard
 * descriptors, applies the limit and executes the program. finishProgram waits and reads the
 * captures back, so it needs the same setup that startProgram got.
 */
#include "test_kit/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "test_kit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

fs::path captureFolder(const RunSetup& setup) {
  // The suffix is added to the text of the path, so the folder must come without a trailing slash:
  // "a" gives "a.run" beside it, "a/" would give "a/.run" inside it.
  return setup.folder.string() + ".run";
}

// In the child, perhaps forked beside other threads: system calls only.
void moveDescriptor(int descriptor, int target) {
  // Callers pass the result of open() unchecked; a failed open arrives here as -1.
  if (descriptor < 0 || dup2(descriptor, target) < 0) {
    _exit(127);
  }
  // If the target was closed beforehand, open() may have returned that very number, and closing it
  // would undo the move.
  if (descriptor != target) {
    close(descriptor);
  }
}

// Leaves the source open, so one descriptor can serve as both standard output and standard error.
void useDescriptor(int descriptor, int target) {
  if (dup2(descriptor, target) < 0) {
    _exit(127);
  }
}

}  // namespace

int waitForProgram(pid_t pid, int limitSeconds, bool* hung) {
  *hung = false;
  int wait = 0;
  // Each tick sleeps at least a millisecond, so a limit of 2 seconds is 2000 ticks and somewhat
  // longer in real time.
  for (int tick = 0; waitpid(pid, &wait, WNOHANG) == 0; ++tick) {
    if (tick == limitSeconds * 1000) {
      *hung = true;
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this wait ends; it also reaps the child and fetches the
      // status that finishProgram turns into 128 + 9 = 137.
      waitpid(pid, &wait, 0);
      break;
    }
    usleep(1000);
  }
  return wait;
}

pid_t startProgram(const RunSetup& setup) {
  fs::path captures = captureFolder(setup);
  fs::create_directories(captures);
  writeBytes(captures / "stdin", setup.typed);
  // The path is made absolute because the child changes folder before execve.
  std::vector<std::string> words{fs::absolute(setup.program).string()};
  words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
  // The environment is built from nothing: the variables of the test process, PATH included, do
  // not reach the program.
  std::vector<std::string> environment{"LC_ALL=C"};
  environment.insert(environment.end(), setup.environment.begin(),
                     setup.environment.end());
  // These pointers lead into the strings of words and environment, so neither vector may change
  // from here on.
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  for (std::string& variable : environment) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);

  std::string input = setup.inputFile.empty() ? (captures / "stdin").string()
                                              : setup.inputFile.string();
  std::string output = setup.outputFile.empty() ? (captures / "stdout").string()
                                                : setup.outputFile.string();
  std::string errors = (captures / "stderr").string();
  std::string folder = setup.folder.string();
  int brokenPipe[2] = {-1, -1};
  if (setup.outputDescriptor < 0 && setup.outputFile.empty() &&
      setup.output == ConsoleOutput::brokenPipe) {
    // Close-on-exec keeps the pipe out of programs that other threads start meanwhile; the copy
    // dup2 makes for standard output does not inherit the flag.
    if (pipe2(brokenPipe, O_CLOEXEC) != 0) {
      throw std::runtime_error("cannot make a pipe");
    }
    // With the read end closed before the fork, no process holds a reader, and the program's first
    // write meets a broken pipe.
    close(brokenPipe[0]);
  }

  pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("cannot start " + words[0]);
  }
  if (child != 0) {
    if (brokenPipe[1] >= 0) {
      close(brokenPipe[1]);
    }
    return child;
  }
  // The child, perhaps forked beside other threads: system calls only.
  if (setup.inputDescriptor >= 0) {
    useDescriptor(setup.inputDescriptor, STDIN_FILENO);
  } else {
    // Opened before chdir, so a relative path counts from the test's own working directory.
    moveDescriptor(open(input.c_str(), O_RDONLY), STDIN_FILENO);
  }
  if (setup.outputDescriptor >= 0) {
    useDescriptor(setup.outputDescriptor, STDOUT_FILENO);
  } else if (!setup.outputFile.empty()) {
    // There is no O_CREAT, so the file must exist already; otherwise the child exits with 127.
    moveDescriptor(open(output.c_str(), O_WRONLY | O_APPEND), STDOUT_FILENO);
  } else if (setup.output == ConsoleOutput::captured) {
    moveDescriptor(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                   STDOUT_FILENO);
  } else if (setup.output == ConsoleOutput::closed) {
    close(STDOUT_FILENO);
  } else {
    useDescriptor(brokenPipe[1], STDOUT_FILENO);
  }
  if (setup.errorsDescriptor >= 0) {
    useDescriptor(setup.errorsDescriptor, STDERR_FILENO);
  } else {
    moveDescriptor(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                   STDERR_FILENO);
  }
  if (setup.addressSpaceLimit != 0) {
    struct rlimit limit {
      setup.addressSpaceLimit, setup.addressSpaceLimit
    };
    setrlimit(RLIMIT_AS, &limit);
  }
  if (chdir(folder.c_str()) != 0) {
    _exit(127);
  }
  // execve returns only on failure, which the caller then sees as exit status 127.
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

ProgramRun finishProgram(pid_t child, const RunSetup& setup) {
  ProgramRun run;
  int wait = waitForProgram(child, setup.limitSeconds, &run.hung);
  run.signalled = WIFSIGNALED(wait);
  run.status = run.signalled ? 128 + WTERMSIG(wait) : WEXITSTATUS(wait);
  fs::path captures = captureFolder(setup);
  // The same conditions under which startProgram captures standard output; otherwise a file found
  // here could only stem from an earlier run.
  if (setup.outputDescriptor < 0 && setup.outputFile.empty() &&
      setup.output == ConsoleOutput::captured) {
    run.console = readBytes(captures / "stdout");
  }
  if (setup.errorsDescriptor < 0) {
    run.errors = readBytes(captures / "stderr");
  }
  return run;
}

ProgramRun runProgram(const RunSetup& setup) {
  return finishProgram(startProgram(setup), setup);
}

ProgramRun runProgram(const fs::path& program, const fs::path& folder,
                      const std::string& typed, ConsoleOutput output,
                      int limitSeconds) {
  RunSetup setup;
  setup.program = program;
  setup.folder = folder;
  setup.typed = typed;
  setup.output = output;
  setup.limitSeconds = limitSeconds;
  return runProgram(setup);
}

std::string visibleBytes(const std::string& bytes) {
  std::string text;
  // Unsigned, so that a byte such as E9 compares as 233 and prints as <E9> rather than as a
  // negative number.
  for (unsigned char c : bytes) {
    switch (c) {
      case '\n':
        // The real line feed stays after its mark, so splitLines can still cut there and a missing
        // last line feed shows: "a" against "a<LF>".
        text += "<LF>\n";
        break;
      case '\r':
        text += "<CR>";
        break;
      case '\a':
        text += "<BEL>";
        break;
      case 26:
        text += "<SUB>";
        break;
      case '\t':
        text += "<TAB>";
        break;
      case 0:
        text += "<NUL>";
        break;
      default:
        if (c < 32 || c >= 127) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "<%02X>", c);
          text += hex;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text;
}

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string describeDifference(const std::string& expected,
                               const std::string& actual) {
  if (expected == actual) {
    return "";
  }
  std::vector<std::string> want = splitLines(visibleBytes(expected));
  std::vector<std::string> got = splitLines(visibleBytes(actual));
  std::size_t first = 0;
  // When one text is the beginning of the other, this stops at the length of the shorter.
  while (first < want.size() && first < got.size() &&
         want[first] == got[first]) {
    ++first;
  }
  std::ostringstream report;
  report << "expected " << expected.size() << " bytes, got " << actual.size()
         << "; first difference on line " << first + 1 << "\n";
  // Shows up to two lines before the difference and three after: with first at 5, indexes 3 to 8.
  // The test keeps the unsigned subtraction from wrapping below zero.
  std::size_t from = first >= 2 ? first - 2 : 0;
  for (std::size_t i = from; i < first + 4 && i < want.size(); ++i) {
    report << (i == first ? "- " : "  ") << want[i] << "\n";
  }
  report << "  ---- got:\n";
  for (std::size_t i = from; i < first + 4 && i < got.size(); ++i) {
    report << (i == first ? "+ " : "  ") << got[i] << "\n";
  }
  return report.str();
}
