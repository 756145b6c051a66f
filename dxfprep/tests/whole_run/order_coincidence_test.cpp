// --order on drawings whose ends, or whole shapes, lie at one place by the
// thousand: once, the time grew with the square of them (20,000 lines
// sharing an end took seconds, a block inserted a million times at one
// place never finished). The drawings are made here; each run must end by
// itself with the same shapes in the output, each once. The doubles are
// kept, so that the ordering sees every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "dxfprep_run.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Under the sanitizers a run is some thirty times slower: piles of a tenth
// the size still took minutes each when the time grew with their square.
#if defined(__SANITIZE_ADDRESS__)
constexpr int pileSide = 300;
#else
constexpr int pileSide = 1000;
#endif

std::string number(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

// 1,000,000 as the report writes it.
std::string groupedCount(int count) {
  std::string digits = std::to_string(count);
  std::string grouped;
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[k];
  }
  return grouped;
}

// A LINE from either end is the same record; a CIRCLE has no direction.
using Record = std::array<double, 5>;

Record lineRecord(double x1, double y1, double x2, double y2) {
  if (std::pair(x2, y2) < std::pair(x1, y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return {0, x1, y1, x2, y2};
}

Record circleRecord(double x, double y, double radius) {
  return {1, x, y, radius, 0};
}

// The LINEs and CIRCLEs of a written drawing, sorted; anything else is a
// record of kind 2.
std::vector<Record> recordsOf(const std::string& drawing) {
  std::vector<Record> records;
  std::istringstream lines(drawing);
  std::string code;
  std::string value;
  std::string kind;
  std::array<double, 5> groups{};
  auto finish = [&] {
    if (kind == "LINE") {
      records.push_back(lineRecord(groups[0], groups[1], groups[2], groups[3]));
    } else if (kind == "CIRCLE") {
      records.push_back(circleRecord(groups[0], groups[1], groups[4]));
    } else if (!kind.empty()) {
      records.push_back({2, 0, 0, 0, 0});
    }
    kind.clear();
  };
  bool inEntities = false;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    int group = std::stoi(code);
    if (group == 0) {
      finish();
      if (inEntities && value != "ENDSEC") {
        kind = value;
        groups = {};
      }
      continue;
    }
    if (group == 2 && value == "ENTITIES") {
      inEntities = true;
    }
    const int codes[] = {10, 20, 11, 21, 40};
    for (size_t k = 0; k < 5; ++k) {
      if (group == codes[k]) {
        groups[k] = std::stod(value);
      }
    }
  }
  std::sort(records.begin(), records.end());
  return records;
}

// A block of one entity, inserted as an array of that many columns and rows
// with no space between them: every copy at one place.
std::string pileOf(const std::string& entity, int columns, int rows) {
  return "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n" +
         entity + "  0\nENDBLK\n  0\nENDSEC\n" +
         drawingOf("  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n 70\n" +
                   std::to_string(columns) + "\n 71\n" + std::to_string(rows) +
                   "\n 44\n0\n 45\n0\n");
}

const std::string oneLine = "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n0.5\n";
const std::string oneCircle = "  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n0.25\n";

struct Case {
  const char* name;
  std::string drawing;
  std::vector<Record> records;  // what the output holds, sorted
  std::string contours;         // the report's line on them
  std::string moves;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  // 20,000 lines from the origin out to a circle of radius 100: drawn in
  // turn, each move back to the origin is 100; ordered, the head goes out
  // along one line and back along the next, 10,000 moves of the chord
  // between neighbours, 200 sin(pi / 20000) = 0.0314159 each.
  Case fan{"fan",
           "",
           {},
           "ordered 20,000 contours (0 closed, 20,000 open)",
           "moves between them: 1999900.000 before, 314.159 after"};
  std::string fanLines;
  for (int k = 0; k < 20'000; ++k) {
    double angle = 2 * pi * k / 20'000;
    double x = 100 * std::cos(angle);
    double y = 100 * std::sin(angle);
    fanLines += "  0\nLINE\n 10\n0\n 20\n0\n 11\n" + number(x) + "\n 21\n" +
                number(y) + "\n";
    fan.records.push_back(lineRecord(0, 0, x, y));
  }
  fan.drawing = drawingOf(fanLines);
  std::sort(fan.records.begin(), fan.records.end());
  all.push_back(fan);
  // A million copies of one line (90,000 under the sanitizers): the head
  // works it there and back again and never moves.
  int lines = pileSide * pileSide;
  all.push_back({"lines at one place", pileOf(oneLine, pileSide, pileSide),
                 std::vector(lines, lineRecord(0, 0, 1, 0.5)),
                 "ordered " + groupedCount(lines) + " contours (0 closed, " +
                     groupedCount(lines) + " open)",
                 ", 0.000 after"});
  // 90,000 circles on one another (8,100): none lies inside another, and
  // each is entered where the first is, a quarter from the origin.
  int side = pileSide * 3 / 10;
  int circles = side * side;
  all.push_back({"circles at one place", pileOf(oneCircle, side, side),
                 std::vector(circles, circleRecord(0, 0, 0.25)),
                 "ordered " + groupedCount(circles) + " contours (" +
                     groupedCount(circles) + " closed, 0 open)",
                 ", 0.250 after"});
  return all;
}

TEST(OrderCoincidence, ShapesAtOnePlaceAreOrderedWhole) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    fs::path folder = scratchFolder();
    writeBytes(folder / "in.dxf", c.drawing);
    ProgramRun run = runProgram(
        setupIn(folder, {"--order", "--keep-doubles", "in.dxf", "out.dxf"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("dxfprep: " + c.contours + "\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(c.moves + "\n"), std::string::npos) << run.errors;
    EXPECT_TRUE(recordsOf(readBytes(folder / "out.dxf")) == c.records);
  }
}

// Past the default bound the drawing is read to the end, holding no more
// than the bound, and refused with its count; nothing is written. Five
// arrays of a million lines (an array holds at most a million copies) and
// one line more.
TEST(OrderCoincidence, DrawingPastTheDefaultBoundIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "five million lines take minutes under the sanitizers; the "
                  "golden case error-order-bound refuses a smaller drawing";
#endif
  fs::path folder = scratchFolder();
  std::string drawing =
      "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n" +
      oneLine +
      "  0\nENDBLK\n  0\nBLOCK\n  2\nMILLION\n 10\n0\n 20\n0\n"
      "  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n 70\n1000\n 71\n1000\n"
      "  0\nENDBLK\n  0\nENDSEC\n" +
      drawingOf("  0\nINSERT\n  2\nMILLION\n 10\n0\n 20\n0\n 70\n5\n" +
                oneLine);
  writeBytes(folder / "in.dxf", drawing);
  ProgramRun run = runProgram(
      setupIn(folder, {"--order", "--keep-doubles", "in.dxf", "out.dxf"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "dxfprep: in.dxf: the drawing has 5000001 segments to order, more "
            "than 5000000 (--max-order-segments)\n");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"in.dxf"});
}

}  // namespace
