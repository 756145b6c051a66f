// Curve parameters and angles far from zero, which loops adding turns once
// took for ever or got wrong: the run ends, and each draws what the same
// angle within a turn draws, byte for byte.
#include <gtest/gtest.h>

#include "dxfprep_run.h"

namespace {

std::string ellipse(const std::string& start, const std::string& end) {
  return drawingOf(
      "  0\nELLIPSE\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n 40\n1\n"
      " 41\n" +
      start + "\n 42\n" + end + "\n");
}

// An ARC in a block drawn stretched (x by 2: an elliptic arc, approximated)
// or turned by 30 degrees (an arc again).
constexpr const char* stretched = " 41\n2\n";
constexpr const char* turned = " 50\n30\n";
std::string arcInBlock(const std::string& start, const char* placement) {
  return "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n"
         "  0\nARC\n 10\n0\n 20\n0\n 40\n5\n 50\n" +
         start + "\n 51\n10\n  0\nENDBLK\n  0\nENDSEC\n" +
         drawingOf(std::string("  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n") +
                   placement);
}

std::string prepared(const fs::path& folder, const std::string& drawing,
                     const std::vector<std::string>& options = {}) {
  writeBytes(folder / "in.dxf", drawing);
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"--quiet", "in.dxf", "out.dxf"});
  ProgramRun run = runProgram(setupIn(folder, arguments));
  EXPECT_EQ(run.status, 0) << run.errors;
  return readBytes(folder / "out.dxf");
}

// The start 1e17 of the ELLIPSE is 1.2396830954246951 turns of 2 pi on (the
// remainder of the doubles, worked out exactly), its end 0 is 2 pi: from
// there the curve runs through the quarters at pi/2, pi and 3 pi/2, four
// arcs of the circle it is. The ARC's 1e17 degrees are 277777777777777
// turns and 280 degrees.
TEST(FarOutAngles, DrawWhatTheirRemaindersDraw) {
  fs::path folder = scratchFolder();
  const std::pair<std::string, std::string> cases[] = {
      {ellipse("1e17", "0"),
       ellipse("1.2396830954246951", "6.283185307179586")},
      {ellipse("-1e17", "-1e17"),
       ellipse("-1.2396830954246951", "-1.2396830954246951")},
      {arcInBlock("1e17", stretched), arcInBlock("280", stretched)},
      {arcInBlock("-1e17", stretched), arcInBlock("-280", stretched)},
      {arcInBlock("1e17", turned), arcInBlock("280", turned)},
  };
  for (const auto& [far, near] : cases) {
    SCOPED_TRACE(far);
    std::string expected = prepared(folder, near);
    EXPECT_EQ(prepared(folder, far), expected);
    EXPECT_EQ(prepared(folder, far, {"--order"}),
              prepared(folder, near, {"--order"}));
  }
}

// Every mode of the run on the ELLIPSE from 1e17 to 0 ends with its four
// arcs; the prepared drawing prepares again to itself.
TEST(FarOutAngles, EllipseFromFarOutEndsInEveryMode) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "in.dxf", ellipse("1e17", "0"));
  const std::vector<std::string> runs[] = {
      {"in.dxf", "out.dxf"},
      {"in.dxf", "out.dat"},
      {"--order", "in.dxf", "ordered.dxf"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    ProgramRun run = runProgram(setupIn(folder, arguments));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("dxfprep: ELLIPSE: 1 approximated (4 segments)\n"
                              "dxfprep: "),
              std::string::npos)
        << run.errors;
    bool dat = arguments.back().ends_with(".dat");
    EXPECT_NE(run.errors.find(
                  std::string(dat ? "the DAT file gets" : "dxf2dat will make") +
                  " 0 L, 4 A and 0 C records\n"),
              std::string::npos)
        << run.errors;
  }
  ProgramRun again =
      runProgram(setupIn(folder, {"--quiet", "out.dxf", "again.dxf"}));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(readBytes(folder / "again.dxf"), readBytes(folder / "out.dxf"));
}

}  // namespace
