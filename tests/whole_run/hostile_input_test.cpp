// Whole runs on input that is not a clean drawing: binary bytes, huge lines,
// floods of keywords, huge numbers, odd names. Each run must end by itself
// with the status the rules give, and the DAT file must hold exactly the
// records shown on the console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "test_kit/run_program.h"
#include "test_kit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string prompts =
    " This program is:convert .dxf of AUTOCAD to .dat of TREVA\r\n\r\n"
    " input  DXF  filename : ";
const std::string datPrompt = " input  DAT  filename : ";
const std::string refused = "cannot  open  file  \a";

class HostileInput : public testing::Test {
 protected:
  // A folder within the scratch folder, so that a name may lead out of it.
  void SetUp() override {
    folder = scratchFolder() / "run";
    fs::create_directory(folder);
  }
  ProgramRun run(const std::string& typed) {
    return runProgram(DXF2DAT_PATH, folder, typed);
  }
  // Converts `drawing` as p.dxf into p.dat; expects status 0 and the
  // console to show exactly the DAT file's records.
  std::string convert(const std::string& drawing) {
    writeBytes(folder / "p.dxf", drawing);
    ProgramRun result = run("p p\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    std::string dat = readBytes(folder / "p.dat");
    EXPECT_EQ(result.console, prompts + datPrompt + dat);
    return dat;
  }
  fs::path folder;
};

std::string field(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%11.5f", value);
  return text;
}

std::string lineRecord(int number, double x1, double y1, double x2, double y2) {
  char text[64];
  std::snprintf(text, sizeof text, "L%3d=", number);
  return text + field(x1) + "," + field(y1) + "," + field(x2) + "," +
         field(y2) + "\r\n";
}

const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
const std::string line1234 = "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";

TEST_F(HostileInput, RandomBinaryBytes) {
  std::mt19937 random(5);
  std::string bytes(4 << 20, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random());
  }
  // Keywords among the noise so that the translators run on it too.
  for (std::size_t at = 1000; at + 200 < bytes.size(); at += 9973) {
    bytes.replace(at, entities.size(), entities);
    bytes.replace(at + 60, 6, "\nLINE\n");
  }
  convert(bytes);
}

TEST_F(HostileInput, NulAndHighBytesInsideLines) {
  std::string drawing = entities + std::string("  0\nLI\0NE\n", 11) +
                        "  0\nLINE\n  8\n\xC3\xA9\xFF\x80\n 10\n" +
                        std::string(
                            "7\0"
                            "9\n",
                            4) +
                        " 20\n-\xB0\n 11\n3\n 21\n4\n  0\nENDSEC\n";
  EXPECT_EQ(convert(drawing), lineRecord(1, 7, -0.0, 3, 4));
}

TEST_F(HostileInput, LineOfThirtyMegabytesWithoutLineFeed) {
  std::string drawing =
      entities + std::string(30 << 20, 'x') + "\n" + line1234 + "  0\nENDSEC\n";
  EXPECT_EQ(convert(drawing), lineRecord(1, 1, 2, 3, 4));
}

TEST_F(HostileInput, NothingButEntitiesLines) {
  std::string drawing;
  for (int i = 0; i < 1000000; ++i) {
    drawing += "ENTITIES\r\n";
  }
  EXPECT_EQ(convert(drawing), "");
}

TEST_F(HostileInput, MillionTinyEntities) {
  std::string drawing = entities;
  std::string expected;
  for (int k = 0; k < 1000000; ++k) {
    drawing += line1234;
    int number = static_cast<std::int16_t>(static_cast<std::uint16_t>(k + 1));
    expected += lineRecord(number, 1, 2, 3, 4);
  }
  EXPECT_EQ(describeDifference(expected, convert(drawing)), "");
}

TEST_F(HostileInput, ValueLinesOfThousandsOfDigits) {
  // Only the first 125 characters of a line are its value line; the rest
  // are further lines that the lookups pass over.
  std::string ones(5000, '1');
  std::string zeros = "0." + std::string(3000, '0') + "1";
  std::string drawing = entities + "  0\nLINE\n 10\n" + ones + "\n 20\n" +
                        zeros + "\n 11\n-" + ones + "\n 21\n4\n  0\nENDSEC\n";
  double x = std::strtod(std::string(125, '1').c_str(), nullptr);
  double minusX = -std::strtod(std::string(124, '1').c_str(), nullptr);
  EXPECT_EQ(convert(drawing), lineRecord(1, x, 0, minusX, 4));
}

TEST_F(HostileInput, NamesWithOddCharacters) {
  writeBytes(folder / "-dash.dxf", entities + line1234);
  writeBytes(folder / "\xC3\xA9t\xE9.dxf", entities + line1234);
  // "../" leads where the user points; a space breaks the word.
  ProgramRun result = run("-dash ../up\n\xC3\xA9t\xE9 my part\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(readBytes(folder.parent_path() / "up.dat"),
            lineRecord(1, 1, 2, 3, 4));
}

TEST_F(HostileInput, SpaceBreaksTheWord) {
  writeBytes(folder / "my.dxf", entities + line1234);
  ProgramRun result = run("my part\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(fs::exists(folder / "part.dat"));
}

TEST_F(HostileInput, NamesOfThousandsOfCharacters) {
  std::string longName(5000, 'n');
  ProgramRun result = run(longName + " x\n");
  EXPECT_EQ(result.status, 21);
  EXPECT_EQ(result.console, prompts + refused);

  writeBytes(folder / "p.dxf", entities + line1234);
  result = run("p " + longName + "\n");
  EXPECT_EQ(result.status, 21);
  EXPECT_EQ(result.console, prompts + datPrompt + refused);
}

TEST_F(HostileInput, DatNameThatIsASecondNameOfTheDrawing) {
  std::string drawing = entities + line1234;
  writeBytes(folder / "p.dxf", drawing);
  fs::create_hard_link(folder / "p.dxf", folder / "same.dat");
  ProgramRun result = run("p same\n");
  EXPECT_EQ(result.status, 21);
  EXPECT_EQ(result.console, prompts + datPrompt + refused);
  EXPECT_EQ(readBytes(folder / "p.dxf"), drawing);
}

}  // namespace
