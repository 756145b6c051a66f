// Several drawings in one run with -o: one output per drawing in the
// folder, a line per drawing and a summary; a drawing that fails stops
// neither the others nor an output of another drawing.
#include <gtest/gtest.h>

#include "dxfprep_run.h"

namespace {

// The line k = 0 of lineGroups, from (0, 1) to (2, 4). Outputs are compared byte for byte, so the
// padding and the CR LF count too.
const std::string firstRecord =
    "L  1=    0.00000,    1.00000,    2.00000,    4.00000\r\n";
// The line k = 1, from (1, 2) to (3, 5); its number follows on from the first record's.
const std::string secondRecord =
    "L  2=    1.00000,    2.00000,    3.00000,    5.00000\r\n";

// bad.dxf fails at its first line, where a group code must stand. The folder out starts empty, so
// what a test finds there came from its run.
fs::path folderWithDrawings() {
  fs::path folder = scratchFolder();
  writeBytes(folder / "a.dxf", drawingOf(lineGroups(1)));
  writeBytes(folder / "bad.dxf", "garbage\n");
  writeBytes(folder / "c.dxf", drawingOf(lineGroups(2)));
  fs::create_directory(folder / "out");
  return folder;
}

// The bad drawing stands in the middle, so c.dxf shows that the run goes on after a failure, while
// the status still reports it.
TEST(WholeRunBatch, OneBadDrawingAmongThree) {
  fs::path folder = folderWithDrawings();
  ProgramRun run =
      runProgram(setupIn(folder, {"-o", "out", "a.dxf", "bad.dxf", "c.dxf"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "dxfprep: 1/3 a.dxf -> out/a.dat: 1 L, 0 A and 0 C records\n"
            "dxfprep: 2/3 bad.dxf: line 1: expected a group code, found "
            "'garbage'\n"
            "dxfprep: 3/3 c.dxf -> out/c.dat: 2 L, 0 A and 0 C records\n"
            "dxfprep: 3 drawings: 2 written, 1 failed\n");
  EXPECT_EQ(namesIn(folder / "out"),
            (std::vector<std::string>{"a.dat", "c.dat"}));
  EXPECT_EQ(readBytes(folder / "out/a.dat"), firstRecord);
  EXPECT_EQ(readBytes(folder / "out/c.dat"), firstRecord + secondRecord);
}

TEST(WholeRunBatch, PreparedDrawingsOnRequest) {
  fs::path folder = folderWithDrawings();
  ProgramRun run = runProgram(
      setupIn(folder, {"--quiet", "--to", "dxf", "-o", "out/", "c.dxf"}));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(namesIn(folder / "out"), std::vector<std::string>{"c.dxf"});
  // The input has no HEADER section but the output gains one; the two LINEs come back unchanged.
  EXPECT_EQ(readBytes(folder / "out/c.dxf"), preparedDrawing(lineGroups(2)));
}

// Refused before any drawing is read: nothing is written.
TEST(WholeRunBatch, RefusedBeforeAnyDrawing) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  };
  // The first case drops the folder sub from the name, so both inputs lead to out/a.dat: status 1,
  // a clash within the arguments. The other two depend on what is on disk and give 2.
  const Case cases[] = {
      {{"-o", "out", "a.dxf", "sub/a.dxf"},
       1,
       "dxfprep: 'a.dxf' and 'sub/a.dxf' would both be written to "
       "'out/a.dat'\n"},
      {{"-o", "missing", "a.dxf"},
       2,
       "dxfprep: cannot write in folder 'missing': No such file or "
       "directory\n"},
      {{"-o", "a.dxf", "c.dxf"},
       2,
       "dxfprep: cannot write in folder 'a.dxf': not a folder\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    // Each case gets a new folder, so no output of an earlier one can hide or cause a failure.
    fs::path folder = folderWithDrawings();
    fs::create_directory(folder / "sub");
    writeBytes(folder / "sub/a.dxf", drawingOf(lineGroups(1)));
    ProgramRun run = runProgram(setupIn(folder, c.arguments));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_TRUE(fs::is_empty(folder / "out"));
  }
}

// An output that another input reaches (here through a link) is never
// written: that input is read as it was.
TEST(WholeRunBatch, OutputThatIsAnotherInputIsRefused) {
  fs::path folder = folderWithDrawings();
  writeBytes(folder / "out/a.dat", "made earlier\n");
  // A relative target is resolved from the link's own folder, so link.dxf reaches the very file
  // a.dxf would be written to.
  fs::create_symlink("out/a.dat", folder / "link.dxf");
  ProgramRun run =
      runProgram(setupIn(folder, {"-o", "out", "a.dxf", "link.dxf"}));
  EXPECT_EQ(run.status, 2);
  // The second message quotes the old text: the file was still unchanged when its turn as input
  // came.
  EXPECT_EQ(run.errors,
            "dxfprep: 1/2 cannot write 'out/a.dat': it is one of the inputs\n"
            "dxfprep: 2/2 link.dxf: line 1: expected a group code, found "
            "'made earlier'\n"
            "dxfprep: 2 drawings: 0 written, 2 failed\n");
  EXPECT_EQ(readBytes(folder / "out/a.dat"), "made earlier\n");
  EXPECT_EQ(namesIn(folder / "out"), std::vector<std::string>{"a.dat"});
}

}  // namespace
