/*
 * Checks how findGroupValue looks for a line equal to a group code and converts the line after it.
 * The fixture reads one line ahead, because the search begins with the line already in
 * state.currentLine. The tests then check the stored value and where the reader was left.
 */
#include "translators/group_value.h"

#include <string>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "unit/converter_fixture.h"

namespace {

class GroupValue : public ConverterTest {
 protected:
  // Reads the first line, as the section loop would have, and closes later.
  void startAt(const std::string& dxf) {
    openDxfText(dxf);
    readDxfLine();
  }
  void TearDown() override {
    fclose(state.dxfFile);
    ConverterTest::TearDown();
  }
  std::string current() {
    return state.currentLine;
  }
  // Collects what is still unread. A last line without a line feed arrives together with dxfAtEnd
  // and is left out, so the text should end in one.
  std::string rest() {
    std::string lines;
    for (readDxfLine(); !state.dxfAtEnd; readDxfLine()) {
      lines += state.currentLine;
    }
    return lines;
  }
};

TEST_F(GroupValue, CurrentLineAlreadyTheCodeLineReadsOnlyTheValue) {
  startAt(" 10\n7.5\nnext\n");
  double value = 0;
  ASSERT_TRUE(findGroupValue(" 10\n", &value));
  EXPECT_EQ(value, 7.5);
  EXPECT_EQ(current(), "7.5\n");
  EXPECT_EQ(rest(), "next\n");
}

TEST_F(GroupValue, ValueLineEqualToTheNextCodeIsTakenAsIt) {
  startAt("LINE\n 10\n 20\n 20\n7\n 11\n3\n");
  double x = 0;
  double y = 0;
  double x2 = 0;
  ASSERT_TRUE(findGroupValue(" 10\n", &x));
  ASSERT_TRUE(findGroupValue(" 20\n", &y));
  ASSERT_TRUE(findGroupValue(" 11\n", &x2));
  EXPECT_EQ(x, 20.0);  // the x value line reads " 20"
  EXPECT_EQ(y, 20.0);  // the real code line taken as the value
  EXPECT_EQ(x2, 3.0);  // the real y value 7 was passed over
}

// The match is on the exact text, blanks included: the first four spellings of 10 are passed over
// with their values, and 5 is found.
TEST_F(GroupValue, CodesWrittenOtherwiseNeverMatch) {
  startAt("LINE\n10\n1\n 10 \n2\n010\n3\n  10\n4\n 10\n5\n");
  double x = 0;
  ASSERT_TRUE(findGroupValue(" 10\n", &x));
  EXPECT_EQ(x, 5.0);
}

TEST_F(GroupValue, EndOfInputRightAfterTheCodeLine) {
  startAt("LINE\n 10\n");
  // Starting from 99 shows that a failed lookup leaves the caller's variable alone.
  double x = 99;
  EXPECT_FALSE(findGroupValue(" 10\n", &x));
  EXPECT_EQ(x, 99);
  EXPECT_TRUE(state.dxfAtEnd);
}

TEST_F(GroupValue, LastValueLineWithoutLineFeed) {
  startAt("LINE\n 10\n42.25");
  double x = 0;
  // Reaching the end while reading the value is still a success, so the return value and dxfAtEnd
  // answer different questions.
  ASSERT_TRUE(findGroupValue(" 10\n", &x));
  EXPECT_EQ(x, 42.25);
  EXPECT_TRUE(state.dxfAtEnd);
}

TEST_F(GroupValue, GroupThatNeverComesConsumesEverything) {
  startAt("LINE\n 20\n1\nENDSEC\n  0\nEOF\n");
  double x = 0;
  EXPECT_FALSE(findGroupValue(" 10\n", &x));
  EXPECT_TRUE(state.dxfAtEnd);
  EXPECT_EQ(current(), "EOF\n");
}

}  // namespace
