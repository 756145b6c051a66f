// Drawings made to make a run endless or to exhaust memory: each run ends by
// itself with status 2 and a message, and leaves nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "dxfprep_run.h"

namespace {

// Twenty levels of blocks, each inserting the next ten times: 10^19 LINEs.
std::string nestedBlocks(int levels, int copies) {
  auto name = [](int level) {
    return std::string(level < 10 ? "L0" : "L") + std::to_string(level);
  };
  std::string text = "  0\nSECTION\n  2\nBLOCKS\n";
  for (int level = 1; level <= levels; ++level) {
    text += "  0\nBLOCK\n  2\n" + name(level) + "\n 10\n0\n 20\n0\n";
    for (int copy = 0; level < levels && copy < copies; ++copy) {
      text += "  0\nINSERT\n  2\n" + name(level + 1) + "\n 10\n" +
              std::to_string(copy) + "\n 20\n0\n";
    }
    if (level == levels) {
      text += lineGroups(1);
    }
    text += "  0\nENDBLK\n";
  }
  return text + "  0\nENDSEC\n" +
         drawingOf("  0\nINSERT\n  2\nL01\n 10\n0\n 20\n0\n");
}

TEST(HostileInput, NestedBlocksMeetTheDefaultBound) {
  fs::path folder = scratchFolder();
  std::string drawing = nestedBlocks(20, 10);
  writeBytes(folder / "in.dxf", drawing);
  size_t insert = drawing.find("INSERT\n", drawing.find("ENTITIES"));
  long insertLine =
      std::count(drawing.begin(), drawing.begin() + insert, '\n') + 1;
  ProgramRun run = runProgram(setupIn(folder, {"in.dxf", "out.dxf"}));
  std::string chain = "'L01'";
  for (int level = 2; level <= 20; ++level) {
    chain += std::string(" > 'L") + (level < 10 ? "0" : "") +
             std::to_string(level) + "'";
  }
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "dxfprep: in.dxf: line " + std::to_string(insertLine) +
                            ": the INSERT of 'L01' would put more than "
                            "10000000 entities and vertices into the output "
                            "(--max-entities): " +
                            chain + "\n");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"in.dxf"});
}

// A line that never ends, from a pipe: refused once it passes 64 KiB, not
// read to the end of memory.
TEST(HostileInput, EndlessLineFromAPipe) {
  fs::path folder = scratchFolder();
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  std::thread writer([&] {
    std::string block = "  0\n" + std::string(64 * 1024 - 4, 'x');
    while (write(ends[1], block.data(), block.size()) > 0) {
      block.assign(64 * 1024, 'x');
    }
    close(ends[1]);
  });
  RunSetup setup = setupIn(folder, {"-", "out.dxf"});
  setup.inputDescriptor = ends[0];
  ProgramRun run = runProgram(setup);
  close(ends[0]);  // the writer now meets EPIPE
  writer.join();
  sigaction(SIGPIPE, &saved, nullptr);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "dxfprep: standard input: line 2: a line longer than 65536 bytes; "
            "not an ASCII DXF file\n");
  EXPECT_TRUE(namesIn(folder).empty());
}

// A drawing that needs more memory than the run may have: a message and
// status 2, never an abort, and no temporary file left.
TEST(HostileInput, MemoryLimitEndsTheRunWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the "
                  "limit allows";
#endif
  fs::path folder = scratchFolder();
  std::string vertices;
  for (int k = 0; k < 1'000'000; ++k) {
    vertices += " 10\n" + std::to_string(k) + "\n 20\n1\n";
  }
  writeBytes(folder / "in.dxf", drawingOf("  0\nLWPOLYLINE\n" + vertices));
  RunSetup setup = setupIn(folder, {"in.dxf", "out.dxf"});
  setup.addressSpaceLimit = 100 << 20;
  ProgramRun run = runProgram(setup);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "dxfprep: out of memory\n");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"in.dxf"});
}

// A closed polyline of 1,500 long teeth side by side, none crossing
// another, every piece's box meeting nearly every other's: --kerf would
// look at tens of millions of pairs of pieces, and refuses the contour once it
// has looked at the number its size allows.
TEST(HostileInput, KerfOfTeethWhoseBoxesAllMeetIsRefused) {
  fs::path folder = scratchFolder();
  constexpr int teeth = 1500;
  std::string groups =
      "  0\nLWPOLYLINE\n 90\n" + std::to_string(2 * teeth + 4) + "\n 70\n1\n";
  auto vertex = [&](int x, int y) {
    groups +=
        " 10\n" + std::to_string(x) + "\n 20\n" + std::to_string(y) + "\n";
  };
  for (int tooth = 0; tooth < teeth; ++tooth) {
    vertex(0, 2 * tooth);
    vertex(1000, 100000 + 2 * tooth);
  }
  // Round the teeth back to the first one.
  vertex(1010, 100000 + 2 * (teeth - 1));
  vertex(1010, -10);
  vertex(-10, -10);
  vertex(-10, 0);
  writeBytes(folder / "in.dxf", drawingOf(groups));
  ProgramRun run =
      runProgram(setupIn(folder, {"--kerf", "0.5", "in.dxf", "out.dxf"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.errors.starts_with(
      "dxfprep: in.dxf: --kerf: the contour at (500, 51494) has more than "))
      << run.errors;
  EXPECT_TRUE(run.errors.ends_with(
      " pairs of pieces near each other, too many to offset\n"))
      << run.errors;
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"in.dxf"});
}

}  // namespace
