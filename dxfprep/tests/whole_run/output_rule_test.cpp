// The outputs of whole runs: never the input, never a replaced device, FIFO
// or link, modes kept, standard input and output, long names, folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "dxfprep_run.h"

namespace {

const std::string input = drawingOf(lineGroups(2));
// `prepared` is `input` with a HEADER section put before it, so a drawing merely copied through
// does not pass for a prepared one.
const std::string prepared = preparedDrawing(lineGroups(2));

// The lines (0, 1) to (2, 3) and (1, 2) to (3, 4).
std::string reportFor(const std::string& output) {
  // lineGroups(2) gives the lines (0, 1) to (2, 4) and (1, 2) to (3, 5), so x runs from 0 to 3 and
  // y from 1 to 5: a span of 3 x 4.
  return "dxfprep: LINE: 2 copied\ndxfprep: units: not said\n"
         "dxfprep: wrote 2 entities to " +
         output +
         "\ndxfprep: dxf2dat will make 2 L, 0 A and 0 C records\n"
         "dxfprep: the part spans 3 x 4, from (0, 1) to (3, 5)\n";
}

// Looks at the name itself without following a link. A missing file gives 0, which S_ISCHR does
// not accept. The file type comes along with the permissions, so callers that want only the latter
// mask with 07777.
mode_t modeOf(const fs::path& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// However the output's name reaches the input, the run is refused and the
// drawing kept.
TEST(WholeRunOutput, InputIsNeverWritten) {
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;  // as the message names it
    bool inputFromStdin;  // the input file is standard input
    bool stdoutIsInput;   // standard output is appended to the input
  };
  // Comparing names would not catch all of these: a hard link shares only the file's identity with
  // in.dxf, the path through sub differs in its text, and "-" gives no name to compare.
  const Case cases[] = {
      {{"in.dxf", "in.dxf"}, "in.dxf", false, false},
      {{"in.dxf", "link.dxf"}, "link.dxf", false, false},
      {{"link.dxf", "in.dxf"}, "in.dxf", false, false},
      {{"in.dxf", "hard.dxf"}, "hard.dxf", false, false},
      {{"in.dxf", "./sub/../in.dxf"}, "./sub/../in.dxf", false, false},
      {{"-", "in.dxf"}, "in.dxf", true, false},
      {{"in.dxf", "-"}, "standard output", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    fs::path folder = scratchFolder();
    writeBytes(folder / "in.dxf", input);
    fs::create_symlink("in.dxf", folder / "link.dxf");
    fs::create_hard_link(folder / "in.dxf", folder / "hard.dxf");
    fs::create_directory(folder / "sub");
    RunSetup setup = setupIn(folder, c.arguments);
    if (c.inputFromStdin) {
      setup.inputFile = folder / "in.dxf";
    }
    // The file is appended to, not emptied, so the drawing is still whole when the run starts and
    // the comparison below shows anything the run added.
    if (c.stdoutIsInput) {
      setup.outputFile = folder / "in.dxf";
    }
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors,
              "dxfprep: cannot write '" + c.refused + "': it is the input\n");
    EXPECT_EQ(readBytes(folder / "in.dxf"), input);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"hard.dxf", "in.dxf",
                                                         "link.dxf", "sub"}));
  }
}

TEST(WholeRunOutput, ReplacedOutputKeepsItsMode) {
  // A read-only file (0444) can still be replaced, since renaming over it needs write permission
  // on the folder, not on the file. 0664 has a group bit that a umask of 022 would take from a
  // newly made file. The trace shows the mode in decimal: 0444 as 292.
  for (mode_t mode : {0444, 0600, 0664}) {
    SCOPED_TRACE(mode);
    fs::path folder = scratchFolder();
    writeBytes(folder / "in.dxf", input);
    writeBytes(folder / "out.dxf", "a drawing made earlier\n");
    chmod((folder / "out.dxf").c_str(), mode);
    ProgramRun run = runProgram(setupIn(folder, {"in.dxf", "out.dxf"}));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readBytes(folder / "out.dxf"), prepared);
    EXPECT_EQ(modeOf(folder / "out.dxf") & 07777, mode);
  }
}

TEST(WholeRunOutput, NewOutputGetsTheUsualMode) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "in.dxf", input);
  // The run inherits the umask: 0666 less the bits of 027 is 0640. The umask belongs to the whole
  // process, so it is put back before the checks and any later test.
  mode_t saved = umask(027);
  ProgramRun run = runProgram(setupIn(folder, {"in.dxf", "out.dxf"}));
  umask(saved);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(modeOf(folder / "out.dxf") & 07777, 0640u);
}

TEST(WholeRunOutput, SymlinkIsFollowedAndKept) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "in.dxf", input);
  fs::create_directory(folder / "parts");
  writeBytes(folder / "parts/real.dxf", "a drawing made earlier\n");
  fs::create_symlink("parts/real.dxf", folder / "out.dxf");
  ProgramRun run = runProgram(setupIn(folder, {"in.dxf", "out.dxf"}));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, reportFor("out.dxf"));
  // A rename onto out.dxf itself would put a plain file in the link's place. The new drawing has
  // to land in parts, with no temporary file left beside it.
  EXPECT_TRUE(fs::is_symlink(folder / "out.dxf"));
  EXPECT_EQ(readBytes(folder / "parts/real.dxf"), prepared);
  EXPECT_EQ(namesIn(folder / "parts"), std::vector<std::string>{"real.dxf"});
}

TEST(WholeRunOutput, FifoIsWrittenInPlace) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "in.dxf", input);
  ASSERT_EQ(mkfifo((folder / "out.fifo").c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing waits for a reader, so the reader must be started before the run.
  // It reads until the writing end is closed, and `received` may be looked at only after the join.
  std::thread reader([&] { received = readBytes(folder / "out.fifo"); });
  ProgramRun run = runProgram(setupIn(folder, {"in.dxf", "out.fifo"}));
  reader.join();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(received, prepared);
  EXPECT_TRUE(fs::is_fifo(folder / "out.fifo"));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"in.dxf", "out.fifo"}));
}

// A character device of our own (the null device's numbers), made in the
// scratch folder where that is allowed: it must stay a device.
TEST(WholeRunOutput, CharacterDeviceIsWrittenInPlace) {
  fs::path folder = scratchFolder();
  fs::path device = folder / "null";
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
  }
  // A node can be made and still not be opened, as on a file system mounted nodev, so it is tried
  // before the run.
  int probe = open(device.c_str(), O_WRONLY);
  if (probe < 0) {
    GTEST_SKIP() << "devices cannot be opened here: " << std::strerror(errno);
  }
  close(probe);
  writeBytes(folder / "in.dxf", input);
  ProgramRun run = runProgram(setupIn(folder, {"in.dxf", "null"}));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, reportFor("null"));
  EXPECT_TRUE(S_ISCHR(modeOf(device)));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"in.dxf", "null"}));
}

TEST(WholeRunOutput, StandardInputToStandardOutput) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "drawing", input);
  RunSetup setup = setupIn(folder, {"-", "-"});
  setup.inputFile = folder / "drawing";
  ProgramRun run = runProgram(setup);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.console, prepared);
  // The report goes to standard error, which leaves standard output holding the drawing and
  // nothing else.
  EXPECT_EQ(run.errors, reportFor("standard output"));
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"drawing"});
}

TEST(WholeRunOutput, StandardInputErrorsNameIt) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "drawing", "  0\nLINE\n");
  RunSetup setup = setupIn(folder, {"-", "out.dxf"});
  setup.inputFile = folder / "drawing";
  ProgramRun run = runProgram(setup);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "dxfprep: standard input: line 2: the file ends without EOF (cut "
            "short?)\n");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"drawing"});
}

// NAME_MAX is 255; the temporary name must fit where the final one does.
TEST(WholeRunOutput, LongestNameIsWritten) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "in.dxf", input);
  // 250 + 4 = 254 bytes, one below the limit: a temporary name made by adding two characters to
  // this one would already be too long.
  std::string name = std::string(250, 'p') + ".dxf";
  ProgramRun run = runProgram(setupIn(folder, {"in.dxf", name}));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(readBytes(folder / name), prepared);
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"in.dxf", name}));
}

TEST(WholeRunOutput, FolderIsRefusedAsOutputAndReportedAsInput) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  const Case cases[] = {
      {{"in.dxf", "parts"}, "dxfprep: cannot write 'parts': it is a folder\n"},
      {{"parts", "out.dxf"}, "dxfprep: parts: a folder, not a DXF drawing\n"},
      {{"-", "out.dxf"},
       "dxfprep: standard input: a folder, not a DXF drawing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    fs::path folder = scratchFolder();
    writeBytes(folder / "in.dxf", input);
    fs::create_directory(folder / "parts");
    // Opened for each case, though only "-" reads it. A folder can be opened for reading like a
    // file; it is reading from it that fails. O_CLOEXEC does not carry over to a duplicate made
    // with dup2, so standard input stays open in the program.
    int parts = open((folder / "parts").c_str(), O_RDONLY | O_CLOEXEC);
    RunSetup setup = setupIn(folder, c.arguments);
    setup.inputDescriptor = parts;
    ProgramRun run = runProgram(setup);
    close(parts);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"in.dxf", "parts"}));
    EXPECT_TRUE(fs::is_empty(folder / "parts"));
  }
}

}  // namespace
