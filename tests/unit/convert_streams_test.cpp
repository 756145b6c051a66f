/*
 * Checks convertStreams() when it is called inside a process, on streams that the caller made.
 * convertInside() hands over a temporary drawing, a DAT file with a path and two memory streams,
 * then gathers what they received with the status. The tests put their entities after a common
 * heading and compare the outcome with fixed text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "driver/exit_status.h"
#include "driver/start_up.h"

namespace {

struct Converted {
  int status;
  std::string dat;
  std::string console;
  std::string errors;
};

// Converts `dxf` through convertStreams, from and to temporary files as
// another program would hand them over.
Converted convertInside(const std::string& dxf) {
  FILE* drawing = std::tmpfile();
  std::fwrite(dxf.data(), 1, dxf.size(), drawing);
  // The drawing was just written through this stream, so it must go back to the start before it
  // can be read.
  std::rewind(drawing);
  char datPath[] = "/tmp/convert-streams-XXXXXX";
  int datDescriptor = mkstemp(datPath);
  FILE* datFile = fdopen(datDescriptor, "w");
  char* console = nullptr;
  std::size_t consoleSize = 0;
  char* errors = nullptr;
  std::size_t errorsSize = 0;
  FILE* consoleFile = open_memstream(&console, &consoleSize);
  FILE* errorFile = open_memstream(&errors, &errorsSize);
  Converted result;
  result.status = convertStreams(drawing, datFile, consoleFile, errorFile,
                                 "part.dxf", "part.dat");
  // The buffer and size of a memory stream are valid after a flush or close, so both are closed
  // before their text is copied.
  std::fclose(consoleFile);
  std::fclose(errorFile);
  // Read by its path, so what was written must have left the DAT stream's buffer by now.
  std::ifstream written(datPath, std::ios::binary);
  result.dat.assign(std::istreambuf_iterator<char>(written),
                    std::istreambuf_iterator<char>());
  std::remove(datPath);
  result.console.assign(console, consoleSize);
  result.errors.assign(errors, errorsSize);
  // Buffers from open_memstream belong to the caller, and closing the stream does not free them.
  std::free(console);
  std::free(errors);
  return result;
}

const std::string section = "  0\nSECTION\n  2\nENTITIES\n";

TEST(ConvertStreams, ConvertsWithoutTheDialogue) {
  Converted run = convertInside(section +
                                "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"
                                "  0\nCIRCLE\n 10\n5\n 20\n6\n 40\n7\n");
  const std::string records =
      "L  1=    1.00000,    2.00000,    3.00000,    4.00000\r\n"
      "C  1=    5.00000,    6.00000,    7.00000\r\n";
  EXPECT_EQ(run.status, exitConverted);
  EXPECT_EQ(run.dat, records);
  EXPECT_EQ(run.console, records);
  EXPECT_EQ(run.errors, "");
}

// 1e400 is beyond the largest double, about 1.8e308, so it becomes infinity, padded to 11 columns
// as "inf". The circle after it shows that the conversion went on.
TEST(ConvertStreams, ValueBeyondADoubleGivesStatusThreeAndGoesOn) {
  Converted run =
      convertInside(section +
                    "  0\nLINE\n 10\n1e400\n 20\n2\n 11\n3\n 21\n4\n"
                    "  0\nCIRCLE\n 10\n5\n 20\n6\n 40\n7\n");
  EXPECT_EQ(run.status, exitFloatingPointError);
  EXPECT_EQ(run.dat,
            "L  1=        inf,    2.00000,    3.00000,    4.00000\r\n"
            "C  1=    5.00000,    6.00000,    7.00000\r\n");
  EXPECT_EQ(run.errors, "");
}

// The first conversion ends with an error status and has used line number 1; neither may show in
// the second.
TEST(ConvertStreams, EachConversionStartsAfresh) {
  convertInside(section + "  0\nLINE\n 10\n1e400\n 20\n2\n 11\n3\n 21\n4\n");
  Converted second =
      convertInside(section + "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n");
  EXPECT_EQ(second.status, exitConverted);
  EXPECT_EQ(second.dat,
            "L  1=    1.00000,    2.00000,    3.00000,    4.00000\r\n");
}

}  // namespace
