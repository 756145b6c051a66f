// Running the built program as a user would: in a folder of its own, with
// typed input, capturing every byte it writes and its exit status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
  std::string console;  // standard output
  std::string errors;   // standard error
  int status = -1;      // exit status, or 128 + signal number
  bool hung = false;    // killed by the test after waiting its limit
};

// Waits for the process `pid` to end and gives its wait status. One that has
// not ended after `limitSeconds` waits for something that never comes: it
// is killed, and `hung` is set, so that a test fails instead of hanging.
int waitForProgram(int pid, int limitSeconds, bool* hung);

// Long enough for any run of the suite on a slow machine.
constexpr int defaultRunLimitSeconds = 600;

// Where standard output goes: captured, closed, or into a pipe whose reader
// has already gone away.
enum class ConsoleOutput { captured, closed, brokenPipe };

// Runs `program` with `arguments`, `folder` as its working directory and
// `typed` as its standard input.
ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::string& typed,
                      ConsoleOutput output = ConsoleOutput::captured,
                      int limitSeconds = defaultRunLimitSeconds,
                      const std::vector<std::string>& arguments = {});

// The bytes with line feeds, carriage returns, BEL, Ctrl-Z and every other
// control or non-ASCII byte spelled out, one text line per line feed.
std::string visibleBytes(const std::string& bytes);

// A readable account of where two byte strings first differ; empty when
// they are equal.
std::string describeDifference(const std::string& expected,
                               const std::string& actual);

std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path,
                    const std::string& bytes);
