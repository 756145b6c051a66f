// The one way the tests of the three programs run a built program as a user
// or a script would: in a folder of its own, with chosen arguments,
// standard input and output, environment and limits, capturing every byte
// it writes and how it ended.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// Long enough for any run of the suite on a slow machine.
constexpr int defaultRunLimitSeconds = 600;

// Where standard output goes: captured, closed, or into a pipe whose reader
// has already gone away.
enum class ConsoleOutput { captured, closed, brokenPipe };

struct RunSetup {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path folder;  // the working directory
  // Standard input: this descriptor if not -1, else this file if given,
  // else the bytes of `typed`.
  int inputDescriptor = -1;
  std::filesystem::path inputFile;
  std::string typed;
  // Standard output: this descriptor if not -1, else this file (appended
  // to) if given, else as `output` says.
  int outputDescriptor = -1;
  std::filesystem::path outputFile;
  ConsoleOutput output = ConsoleOutput::captured;
  // Standard error: this descriptor if not -1, else captured.
  int errorsDescriptor = -1;
  std::vector<std::string> environment;  // added to LC_ALL=C
  unsigned long addressSpaceLimit = 0;   // bytes; 0: none
  // A run still going after this long waits for something that never
  // comes: it is killed, so that a test fails instead of hanging.
  int limitSeconds = defaultRunLimitSeconds;
};

struct ProgramRun {
  std::string console;  // standard output, when captured
  std::string errors;   // standard error, when captured
  int status = -1;      // exit status, or 128 + the signal that ended it
  bool signalled = false;
  bool hung = false;  // killed by the test after waiting its limit
};

// Starts the run; the caller ends it with finishProgram. The captures live
// beside the folder (in FOLDER.run), so they are not files of the run.
pid_t startProgram(const RunSetup& setup);
ProgramRun finishProgram(pid_t child, const RunSetup& setup);
ProgramRun runProgram(const RunSetup& setup);

// The run of `program` in `folder` with `typed` as its standard input.
ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::string& typed,
                      ConsoleOutput output = ConsoleOutput::captured,
                      int limitSeconds = defaultRunLimitSeconds);

// Waits for the process `pid` to end and gives its wait status. One that has
// not ended after `limitSeconds` is killed, and `hung` is set.
int waitForProgram(pid_t pid, int limitSeconds, bool* hung);

// The bytes with line feeds, carriage returns, BEL, Ctrl-Z and every other
// control or non-ASCII byte spelled out, one text line per line feed.
std::string visibleBytes(const std::string& bytes);

// A readable account of where two byte strings first differ; empty when
// they are equal.
std::string describeDifference(const std::string& expected,
                               const std::string& actual);
