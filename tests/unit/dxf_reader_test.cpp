#include "driver/dxf_reader.h"

#include <string>
#include <vector>

#include "driver/converter_state.h"
#include "unit/converter_fixture.h"

namespace {

// What each read delivered: the line, and whether dxfAtEnd was set after it.
struct Read {
  std::string line;
  bool atEnd;
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& read) {
  return out << "{\"" << read.line << "\", " << read.atEnd << "}";
}

class DxfReader : public ConverterTest {
 protected:
  std::vector<Read> readAll(const std::string& dxf, int reads) {
    openDxfText(dxf);
    std::vector<Read> result;
    for (int i = 0; i < reads; ++i) {
      readDxfLine();
      result.push_back({state.currentLine, state.dxfAtEnd});
    }
    fclose(state.dxfFile);
    return result;
  }
};

struct ReaderCase {
  const char* name;
  std::string dxf;
  std::vector<Read> reads;
};

std::string repeat(char c, std::size_t n) {
  return std::string(n, c);
}

TEST_F(DxfReader, TextRules) {
  const std::string a124 = repeat('a', 124);
  const std::string a125 = repeat('a', 125);
  const ReaderCase cases[] = {
      {"empty file", "", {{"", true}, {"", true}}},
      {"line feed ends a line, end found by the next read",
       "AB\n",
       {{"AB\n", false}, {"AB\n", true}}},
      {"last line without line feed comes with the end",
       "AB\nCD",
       {{"AB\n", false}, {"CD", true}, {"CD", true}}},
      {"CR LF becomes LF", "AB\r\nCD\r\n", {{"AB\n", false}, {"CD\n", false}}},
      {"a lone CR is dropped anywhere",
       "A\rB\r\r\n\rC\n",
       {{"AB\n", false}, {"C\n", false}}},
      {"Ctrl-Z ends the data mid-line",
       "AB\nC\x1a"
       "D\nENTITIES\n",
       {{"AB\n", false}, {"C", true}, {"C", true}}},
      {"Ctrl-Z at a line start",
       "AB\n\x1a"
       "CD\n",
       {{"AB\n", false}, {"AB\n", true}}},
      {"124 characters and line feed",
       a124 + "\nX\n",
       {{a124 + "\n", false}, {"X\n", false}}},
      {"LineOfExactlyMaxLengthThenLineFeed",
       a125 + "\nX\n",
       {{a125, false}, {"\n", false}, {"X\n", false}}},
      {"126 characters are read in two pieces",
       a125 + "b\n",
       {{a125, false}, {"b\n", false}}},
      {"129 characters end in LINE",
       a125 + "LINE\n",
       {{a125, false}, {"LINE\n", false}}},
      {"carriage returns do not count toward the limit",
       a124 + "\r\r\rb\n",
       {{a124 + "b", false}, {"\n", false}}},
      {"a piece of 125 at the very end leaves dxfAtEnd clear",
       a125,
       {{a125, false}, {a125, true}}},
      {"NUL bytes are characters", std::string("A\0B\n", 4), {{"A", false}}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(c.dxf, static_cast<int>(c.reads.size())), c.reads);
  }
}

TEST_F(DxfReader, NulByteCountsInLineLength) {
  openDxfText(std::string("A\0B\nC\n", 6));
  readDxfLine();
  EXPECT_EQ(state.currentLineLength, 4u);
  EXPECT_FALSE(lineEquals("A\n"));
  readDxfLine();
  EXPECT_TRUE(lineEquals("C\n"));
  fclose(state.dxfFile);
}

TEST_F(DxfReader, LinesLongerThanOneInputBlock) {
  // A line feed far beyond the first block, then a keyword.
  std::string dxf = repeat('x', inputBlockChars * 2 + 7) + "\nENTITIES\r\n";
  openDxfText(dxf);
  std::size_t pieces = 0;
  do {
    readDxfLine();
    ++pieces;
  } while (!lineEquals("ENTITIES\n") && !state.dxfAtEnd);
  EXPECT_TRUE(lineEquals("ENTITIES\n"));
  // 2 * 262144 + 7 characters and a line feed make 4195 pieces of at most
  // 125, then the keyword.
  EXPECT_EQ(pieces, (inputBlockChars * 2 + 8 + 124) / 125 + 1);
  fclose(state.dxfFile);
}

}  // namespace
