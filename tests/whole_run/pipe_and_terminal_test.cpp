// Whole runs where the drawing comes through a named pipe and where the
// console is a terminal: the converter must take what each read of the pipe
// gives as it comes, stop at a Ctrl-Z without waiting for the writer, and
// show a person each record as soon as it is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_kit/run_program.h"
#include "test_kit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string banner =
    " This program is:convert .dxf of AUTOCAD to .dat of TREVA\r\n\r\n"
    " input  DXF  filename :  input  DAT  filename : ";

// A run that waits this long for a pipe or a terminal has hung.
constexpr int pipeLimitSeconds = 60;

class PipeAndTerminal : public testing::Test {
 protected:
  void SetUp() override {
    folder = scratchFolder();
  }
  void TearDown() override {
    for (int descriptor : openDescriptors) {
      close(descriptor);
    }
  }
  // A named pipe p.dxf in the test's folder, opened for writing without
  // waiting for a reader: the converter opens it as its drawing.
  int makeDrawingPipe() {
    fs::path pipe = folder / "p.dxf";
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    int descriptor = open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    openDescriptors.push_back(descriptor);
    return descriptor;
  }
  fs::path folder;
  std::vector<int> openDescriptors;
};

void writeAll(int descriptor, const std::string& bytes) {
  ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
}

const std::string firstLine =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";
const std::string firstRecord =
    "L  1=    1.00000,    2.00000,    3.00000,    4.00000\r\n";
const std::string secondLine =
    "  0\nLINE\n 10\n5\n 20\n6\n 11\n7\n 21\n8\n  0\nENDSEC\n  0\nEOF\n";
const std::string secondRecord =
    "L  2=    5.00000,    6.00000,    7.00000,    8.00000\r\n";

TEST_F(PipeAndTerminal, CtrlZEndsThePipeThatIsKeptOpen) {
  int writer = makeDrawingPipe();
  // The writer sends the drawing and a Ctrl-Z with more after it, and keeps
  // its end open: nothing after the Ctrl-Z is data, so nothing is waited for.
  writeAll(writer, firstLine + "  0\nENDSEC\n\x1a  0\nLINE\n 10\n9\n");
  ProgramRun run = runProgram(DXF2DAT_PATH, folder, "p p\n",
                              ConsoleOutput::captured, pipeLimitSeconds);
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, banner + firstRecord);
  EXPECT_EQ(readBytes(folder / "p.dat"), firstRecord);
}

// A pseudo-terminal in raw mode, so that the bytes the program writes are
// the bytes read from its other side.
struct Terminal {
  int controller = -1;
  int device = -1;
};

Terminal openRawTerminal() {
  Terminal terminal;
  terminal.controller = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal.controller < 0 ||
      fcntl(terminal.controller, F_SETFD, FD_CLOEXEC) != 0 ||
      grantpt(terminal.controller) != 0 || unlockpt(terminal.controller) != 0) {
    return terminal;
  }
  terminal.device =
      open(ptsname(terminal.controller), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode;
  if (terminal.device >= 0 && tcgetattr(terminal.device, &mode) == 0) {
    cfmakeraw(&mode);
    tcsetattr(terminal.device, TCSANOW, &mode);
  }
  return terminal;
}

// Reads from the terminal until `wanted` bytes have come, or nothing has come
// for the limit.
std::string readTerminal(int controller, std::size_t wanted) {
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < wanted) {
    pollfd ready{controller, POLLIN, 0};
    if (poll(&ready, 1, pipeLimitSeconds * 1000) <= 0) {
      break;
    }
    ssize_t got = read(controller, buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

TEST_F(PipeAndTerminal, TerminalShowsEachRecordAsItIsConverted) {
  Terminal terminal = openRawTerminal();
  ASSERT_GE(terminal.device, 0);
  openDescriptors.push_back(terminal.controller);
  openDescriptors.push_back(terminal.device);
  int writer = makeDrawingPipe();
  RunSetup setup;
  setup.program = DXF2DAT_PATH;
  setup.folder = folder;
  setup.typed = "p p\n";
  setup.outputDescriptor = terminal.device;
  setup.errorsDescriptor = terminal.device;
  setup.limitSeconds = pipeLimitSeconds;
  pid_t pid = startProgram(setup);

  // The first LINE is on the terminal while the drawing's writer still has
  // the rest to send: the record is not held back for a buffer to fill.
  writeAll(writer, firstLine);
  EXPECT_EQ(
      readTerminal(terminal.controller, banner.size() + firstRecord.size()),
      banner + firstRecord);
  writeAll(writer, secondLine);
  close(writer);
  std::erase(openDescriptors, writer);
  EXPECT_EQ(readTerminal(terminal.controller, secondRecord.size()),
            secondRecord);

  ProgramRun run = finishProgram(pid, setup);
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readBytes(folder / "p.dat"), firstRecord + secondRecord);
}

}  // namespace
