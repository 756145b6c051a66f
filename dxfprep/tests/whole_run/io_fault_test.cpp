// Every open, read, write, fsync, close, fchmod and rename that dxfprep
// makes fails in turn (through the preloaded fault shim), until a run makes
// no more calls of the kind: each faulted run must end with status 2, one
// line naming the file and the reason, no file left behind and an existing
// output as it was. Interrupted calls and short writes must not matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "dxfprep_run.h"

namespace {

constexpr int mostFaultPoints = 100;
const std::string earlier = "a drawing made earlier\n";

struct Fault {
  const char* call;
  int error;
  bool shortWrite = false;
};

bool survivable(const Fault& fault) {
  return fault.error == EINTR || fault.shortWrite;
}

// The line dxfprep must write when the n-th call of the kind fails.
std::string expectedMessage(const Fault& fault, int n,
                            const std::string& input) {
  std::string reason = std::strerror(fault.error);
  std::string call = fault.call;
  if (call == "open" && n == 1) {
    return "dxfprep: cannot read 'input.dxf': " + reason + "\n";
  }
  // The folder of the output, then its temporary file in that folder.
  if (call == "open") {
    return "dxfprep: cannot write in folder '.': " + reason + "\n";
  }
  if (call == "read") {
    // The n-th read comes once the blocks of 64 KiB before it are used up.
    size_t before = static_cast<size_t>(n - 1) * 64 * 1024;
    long lines = std::count(
        input.begin(),
        input.begin() + static_cast<long>(std::min(before, input.size())),
        '\n');
    return "dxfprep: input.dxf: read error after line " +
           std::to_string(lines) + ": " + reason + "\n";
  }
  if (call == "rename") {
    return "dxfprep: cannot replace 'output.dxf': " + reason + "\n";
  }
  return "dxfprep: cannot write 'output.dxf': " + reason + "\n";
}

// Runs with the n-th call of the kind failing; returns whether it failed.
bool runWithFault(const fs::path& folder, const Fault& fault, int n,
                  ProgramRun& result) {
  fs::path report = folder.string() + ".fault";
  fs::remove(report);
  RunSetup setup = setupIn(folder, {"--quiet", "input.dxf", "output.dxf"});
  setup.environment = {std::string("LD_PRELOAD=") + FAULT_SHIM_PATH,
                       "ASAN_OPTIONS=verify_asan_link_order=0",
                       std::string("FAULT_CALL=") + fault.call,
                       "FAULT_AT=" + std::to_string(n),
                       "FAULT_ERRNO=" + std::to_string(fault.error),
                       "FAULT_REPORT=" + report.string()};
  if (fault.shortWrite) {
    setup.environment.push_back("FAULT_SHORT=1");
  }
  result = runProgram(setup);
  return fs::exists(report);
}

void tryEveryFaultPoint(bool outputExists) {
  const Fault faults[] = {
      {"open", EACCES}, {"read", EIO},      {"write", ENOSPC}, {"fsync", EIO},
      {"close", EIO},   {"fchmod", EPERM},  {"rename", EXDEV}, {"read", EINTR},
      {"write", EINTR}, {"write", 0, true},
  };
  const std::string input = drawingOf(lineGroups(3000));
  const std::string expected = preparedDrawing(lineGroups(3000));
  int faultPoints = 0;
  for (const Fault& fault : faults) {
    // Only a replaced file gets the mode of the one it replaces.
    if (std::string(fault.call) == "fchmod" && !outputExists) {
      continue;
    }
    int n = 1;
    for (; n <= mostFaultPoints; ++n) {
      SCOPED_TRACE(std::string(fault.call) + " " + std::strerror(fault.error) +
                   (fault.shortWrite ? " (short)" : "") + " at call " +
                   std::to_string(n));
      fs::path folder = scratchFolder();
      writeBytes(folder / "input.dxf", input);
      if (outputExists) {
        writeBytes(folder / "output.dxf", earlier);
      }
      ProgramRun run;
      bool faulted = runWithFault(folder, fault, n, run);
      if (!faulted || survivable(fault)) {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(readBytes(folder / "output.dxf"), expected);
        EXPECT_EQ(namesIn(folder),
                  (std::vector<std::string>{"input.dxf", "output.dxf"}));
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, expectedMessage(fault, n, input));
        std::vector<std::string> left{"input.dxf"};
        if (outputExists) {
          left.push_back("output.dxf");
        }
        EXPECT_EQ(namesIn(folder), left);
        if (outputExists) {
          EXPECT_EQ(readBytes(folder / "output.dxf"), earlier);
        }
      }
      if (!faulted) {
        break;
      }
      ++faultPoints;
    }
    EXPECT_LE(n, mostFaultPoints) << "the calls never ran out";
    EXPECT_GT(n, 1) << "no " << fault.call << " was ever failed";
  }
  std::cout << faultPoints << " fault points tried\n";
}

TEST(IoFault, EveryCallOfANewOutputFailsInTurn) {
  tryEveryFaultPoint(false);
}

TEST(IoFault, EveryCallOfAReplacedOutputFailsInTurn) {
  tryEveryFaultPoint(true);
}

// The DAT file made in the same run goes into the output as the converter
// makes it: a write that fails there, or in the scratch file of the
// prepared drawing, ends the run as a write into any output does, leaving
// nothing behind; an interrupted one is taken again.
TEST(IoFault, EveryWriteOfADatOutputFailsInTurn) {
  const std::string input = drawingOf(lineGroups(3000));
  fs::path clean = scratchFolder();
  writeBytes(clean / "input.dxf", input);
  ProgramRun plain =
      runProgram(setupIn(clean, {"--quiet", "input.dxf", "output.dat"}));
  ASSERT_EQ(plain.status, 0) << plain.errors;
  const std::string expected = readBytes(clean / "output.dat");
  ASSERT_GT(expected.size(), 128u * 1024);  // more than one block of records
  for (int error : {ENOSPC, EINTR}) {
    int n = 1;
    for (; n <= mostFaultPoints; ++n) {
      SCOPED_TRACE(std::string(std::strerror(error)) + " at write " +
                   std::to_string(n));
      fs::path folder = scratchFolder();
      writeBytes(folder / "input.dxf", input);
      fs::path report = folder.string() + ".fault";
      fs::remove(report);
      RunSetup setup = setupIn(folder, {"--quiet", "input.dxf", "output.dat"});
      setup.environment = {std::string("LD_PRELOAD=") + FAULT_SHIM_PATH,
                           "ASAN_OPTIONS=verify_asan_link_order=0",
                           "FAULT_CALL=write",
                           "FAULT_AT=" + std::to_string(n),
                           "FAULT_ERRNO=" + std::to_string(error),
                           "FAULT_REPORT=" + report.string()};
      ProgramRun run = runProgram(setup);
      bool faulted = fs::exists(report);
      if (!faulted || error == EINTR) {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(readBytes(folder / "output.dat"), expected);
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, "dxfprep: cannot write 'output.dat': " +
                                  std::string(std::strerror(error)) + "\n");
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"input.dxf"}));
      }
      if (!faulted) {
        break;
      }
    }
    EXPECT_GT(n, 2) << "the DAT file was never written";
    EXPECT_LE(n, mostFaultPoints);
  }
}

}  // namespace
