// Whole runs of the program on inputs made at test time: too large to keep
// as files, or needing a console that a case folder cannot describe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_kit/run_program.h"
#include "test_kit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string banner =
    " This program is:convert .dxf of AUTOCAD to .dat of TREVA\r\n\r\n"
    " input  DXF  filename :  input  DAT  filename : ";

class WholeRun : public testing::Test {
 protected:
  void SetUp() override {
    folder = scratchFolder();
  }
  ProgramRun run(const std::string& typed,
                 ConsoleOutput output = ConsoleOutput::captured) {
    return runProgram(DXF2DAT_PATH, folder, typed, output);
  }
  fs::path folder;
};

std::string entitiesSection(const std::string& entities) {
  return "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + entities +
         "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

std::string lineEntity(int x) {
  return "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + std::to_string(x) +
         "\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n2\r\n";
}

// The record of lineEntity(x) with number `number`, by the standard
// conversion.
std::string lineRecord(int number, int x) {
  char text[128];
  std::snprintf(text, sizeof text, "L%3d=%11.5f,%11.5f,%11.5f,%11.5f\r\n",
                number, static_cast<double>(x), 0.0, 1.0, 2.0);
  return text;
}

// LINEs 1 to `count` by lineEntity, and their records.
struct NumberedLines {
  std::string entities;
  std::string records;
};

NumberedLines numberedLines(int count) {
  NumberedLines lines;
  for (int k = 1; k <= count; ++k) {
    lines.entities += lineEntity(k);
    lines.records += lineRecord(k, k);
  }
  return lines;
}

TEST_F(WholeRun, NumbersWidenAt1000AndWrapAfter32767) {
  constexpr int count = 32770;
  std::string entities;
  std::string expected;
  for (int k = 1; k <= count; ++k) {
    entities += lineEntity(k);
    int number = k <= 32767 ? k : k - 65536;
    expected += lineRecord(number, k);
  }
  writeBytes(folder / "many.dxf", entitiesSection(entities));
  ProgramRun result = run("many many\n");
  EXPECT_EQ(result.status, 0);
  std::string dat = readBytes(folder / "many.dat");
  EXPECT_EQ(describeDifference(expected, dat), "");
  EXPECT_EQ(result.console, banner + expected);
  EXPECT_NE(dat.find("\r\nL1000= 1000.00000,"), std::string::npos);
  EXPECT_NE(dat.find("\r\nL-32768=32768.00000,"), std::string::npos);
}

// A closed outline of many vertices: every segment starts where the one
// before ended, its records fill the record buffer several times over, and
// a LINE between two outlines starts at the point where the first ended.
TEST_F(WholeRun, LongOutlinesAcrossManyBufferFills) {
  constexpr int vertices = 20000;
  auto coordinate = [](int i, int axis) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f",
                  axis == 0 ? i * 0.25 + 0.0015 : (i % 7) * 1.5 - 3.0000049);
    return std::string(text);
  };
  auto field = [](const std::string& text) {
    char out[64];
    std::snprintf(out, sizeof out, "%11.5f",
                  std::strtod(text.c_str(), nullptr));
    return std::string(out);
  };
  std::string outline =
      "  0\r\nPOLYLINE\r\n  8\r\n0\r\n 66\r\n     1\r\n 70\r\n     1\r\n";
  for (int i = 0; i < vertices; ++i) {
    outline += "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n" + coordinate(i, 0) +
               "\r\n 20\r\n" + coordinate(i, 1) + "\r\n 30\r\n0.0\r\n";
  }
  outline += "  0\r\nSEQEND\r\n  8\r\n0\r\n";
  // The LINE starts at the first vertex, where the closing segment ended.
  std::string line = "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + coordinate(0, 0) +
                     "\r\n 20\r\n" + coordinate(0, 1) + "\r\n 11\r\n" +
                     coordinate(1, 0) + "\r\n 21\r\n" + coordinate(1, 1) +
                     "\r\n";
  std::string expected;
  int count = 0;
  auto next = [&count] {  // 16-bit record numbers, -32768 after 32767
    ++count;
    return count <= 32767 ? count : count - 65536;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < vertices; ++i) {
      int j = (i + 1) % vertices;
      char record[160];
      std::snprintf(
          record, sizeof record, "L%3d=%s,%s,%s,%s\r\n", next(),
          field(coordinate(i, 0)).c_str(), field(coordinate(i, 1)).c_str(),
          field(coordinate(j, 0)).c_str(), field(coordinate(j, 1)).c_str());
      expected += record;
    }
    if (pass == 0) {
      char record[160];
      std::snprintf(
          record, sizeof record, "L%3d=%s,%s,%s,%s\r\n", next(),
          field(coordinate(0, 0)).c_str(), field(coordinate(0, 1)).c_str(),
          field(coordinate(1, 0)).c_str(), field(coordinate(1, 1)).c_str());
      expected += record;
    }
  }
  writeBytes(folder / "outline.dxf", entitiesSection(outline + line + outline));
  ProgramRun result = run("outline outline\n");
  EXPECT_EQ(result.status, 0);
  std::string dat = readBytes(folder / "outline.dat");
  EXPECT_EQ(describeDifference(expected, dat), "");
  EXPECT_EQ(result.console, banner + expected);
}

TEST_F(WholeRun, KeepsConvertingWithStandardOutputClosed) {
  writeBytes(folder / "p.dxf", entitiesSection(lineEntity(3)));
  ProgramRun result = run("p p\n", ConsoleOutput::closed);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(readBytes(folder / "p.dat"), lineRecord(1, 3));
}

TEST_F(WholeRun, ConsoleReaderGoneLeavesTheDatFileWhole) {
  NumberedLines lines = numberedLines(5000);
  writeBytes(folder / "p.dxf", entitiesSection(lines.entities));
  ProgramRun result = run("p p\n", ConsoleOutput::brokenPipe);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(describeDifference(lines.records, readBytes(folder / "p.dat")), "");
}

// The overflow comes after the records have filled their buffer more than
// once: every record before it still reaches the console and the DAT file.
TEST_F(WholeRun, OverflowAfterManyRecordsKeepsEveryEarlierRecord) {
  NumberedLines lines = numberedLines(6000);
  std::string entities = lines.entities;
  const std::string& expected = lines.records;
  entities +=
      "  0\r\nLINE\r\n 10\r\n1e400\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n2\r\n";
  entities += lineEntity(1);
  writeBytes(folder / "p.dxf", entitiesSection(entities));
  ProgramRun result = run("p p\n");
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(
      result.errors,
      "Floating point error: Overflow.\r\nAbnormal program termination\r\n");
  EXPECT_EQ(describeDifference(expected, readBytes(folder / "p.dat")), "");
  EXPECT_EQ(describeDifference(banner + expected, result.console), "");
}

}  // namespace
