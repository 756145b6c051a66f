/*
 * Checks the exact text of each record kind and the counters that number them, set and read in the
 * shared state.
 */
#include "output/dat_writer.h"

#include "driver/converter_state.h"
#include "unit/converter_fixture.h"

namespace {

using DatWriter = ConverterTest;

TEST_F(DatWriter, WorkedExamplesOnConsoleAndInDatFile) {
  // Different starting numbers show that each kind counts by itself; lines begin at 1 after the
  // reset.
  state.arcRecordNo = 12;
  state.circleRecordNo = 7;
  writeLineRecord(0, 0, 100, 50);
  writeArcRecord(10, 20, 15, 20, 10, 25, ArcDirection::counterClockwise);
  writeCircleRecord(-2.5, 3.125, 0.75);
  const std::string expected =
      "L  1=    0.00000,    0.00000,  100.00000,   50.00000\r\n"
      "A 12=   10.00000,   20.00000,   15.00000,   20.00000,   10.00000,"
      "   25.00000,N\r\n"
      "C  7=   -2.50000,    3.12500,    0.75000\r\n";
  EXPECT_EQ(consoleText(), expected);
  EXPECT_EQ(datText(), expected);
  EXPECT_EQ(state.lineRecordNo, 2);
  EXPECT_EQ(state.arcRecordNo, 13);
  EXPECT_EQ(state.circleRecordNo, 8);
}

// The first record uses 32767 and leaves -32768, the second uses that and leaves -32767. Three
// columns are a minimum, so longer numbers are written in full.
TEST_F(DatWriter, CounterAfter32767IsMinus32768) {
  state.lineRecordNo = 32767;
  writeLineRecord(0, 0, 0, 0);
  writeLineRecord(0, 0, 0, 0);
  EXPECT_EQ(datText(),
            "L32767=    0.00000,    0.00000,    0.00000,    0.00000\r\n"
            "L-32768=    0.00000,    0.00000,    0.00000,    0.00000\r\n");
  EXPECT_EQ(state.lineRecordNo, -32767);
}

TEST_F(DatWriter, ClockwiseArcEndsInS) {
  // The arc of bulge -0.5 from (0, 0) to (2, 0), with its centre 0.75 below the chord.
  writeArcRecord(1, -0.75, 0, 0, 2, 0, ArcDirection::clockwise);
  EXPECT_EQ(datText(),
            "A  1=    1.00000,   -0.75000,    0.00000,    0.00000,    2.00000,"
            "    0.00000,S\r\n");
}

}  // namespace
