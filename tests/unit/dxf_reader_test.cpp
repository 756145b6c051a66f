/*
 * Pins how readDxfLine cuts a drawing's text into pieces and when it reports the end. The
 * hand-written texts come first, each with the reads it must give; random text is then read both
 * by the reader and by a simple byte-at-a-time model. Input is opened through the fixture, and
 * results come back in shared state: currentLine, currentLineLength and dxfAtEnd. The random test
 * also drives readUntilOneOf, which must stop where reading and comparing line by line would stop.
 * A test that opens a text closes state.dxfFile itself.
 */
#include "driver/dxf_reader.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "driver/converter_state.h"
#include "driver/line_search.h"
#include "unit/converter_fixture.h"

namespace {

// What each read delivered: the line, and whether dxfAtEnd was set after it.
struct Read {
  std::string line;
  bool atEnd;
  bool operator==(const Read&) const = default;
};

// GoogleTest prints mismatching vectors through this operator. A line feed inside the line is
// printed as it is, and the flag shows as 0 or 1.
std::ostream& operator<<(std::ostream& out, const Read& read) {
  return out << "{\"" << read.line << "\", " << read.atEnd << "}";
}

class DxfReader : public ConverterTest {
 protected:
  // Makes exactly the given number of calls, even past the end, so a case can also pin what a read
  // after the end leaves behind. The line is copied as a C string and so stops at a NUL byte: the
  // four characters of "A\0B\n" are recorded as "A".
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

// The length of reads also sets how many calls are made. A case whose list stops early says
// nothing about the rest of its text.
struct ReaderCase {
  const char* name;
  std::string dxf;
  std::vector<Read> reads;
};

std::string repeat(char c, std::size_t n) {
  return std::string(n, c);
}

TEST_F(DxfReader, TextRules) {
  // These two lengths sit on either side of the limit of 125 characters a piece, line feed
  // included. 124 characters and their line feed fit in one piece; after 125 characters the line
  // feed comes as a piece of its own.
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
  // The explicit length of 6 is needed, since building the string from the bare literal would stop
  // at the NUL byte.
  openDxfText(std::string("A\0B\nC\n", 6));
  readDxfLine();
  EXPECT_EQ(state.currentLineLength, 4u);
  // Read as a C string the line is just "A", so the comparison has to take the stored length into
  // account.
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
  // The test for the end keeps a reader that misses the keyword from looping forever; the check
  // after the loop then fails.
  do {
    readDxfLine();
    ++pieces;
  } while (!lineEquals("ENTITIES\n") && !state.dxfAtEnd);
  EXPECT_TRUE(lineEquals("ENTITIES\n"));
  // Two blocks and 7 characters, and the line feed, make pieces of at most
  // 125, then the keyword.
  EXPECT_EQ(pieces, (inputBlockChars * 2 + 8 + 124) / 125 + 1);
  fclose(state.dxfFile);
}

// The text rules read byte by byte, the plain way, as the reference for the
// block-wise reader and the line search.
class ByteByByteReader {
 public:
  // Cuts the data at the first Ctrl-Z once and for all, so read() needs no test for it. Without
  // one, find gives npos and substr keeps the whole text.
  explicit ByteByByteReader(const std::string& data)
      : data_(data.substr(0, data.find('\x1a'))) {}

  // One readDxfLine: false once the data has ended.
  bool read() {
    std::string taken;
    while (taken.size() < 125) {
      // The end is noticed only while the piece still has room. A piece that reaches 125
      // characters at the very end therefore returns true, and the next call finds the end.
      if (next_ == data_.size()) {
        atEnd_ = true;
        // With nothing taken the previous line stays, as the reader under test leaves it. A last
        // line without a line feed is stored, yet the call still returns false.
        if (!taken.empty()) {
          line_ = taken;
        }
        return false;
      }
      char c = data_[next_++];
      // Skipped before the append, so carriage returns do not use up any of the 125 characters.
      if (c == '\r') {
        continue;
      }
      taken += c;
      if (c == '\n') {
        break;
      }
    }
    line_ = taken;
    return true;
  }

  const std::string& line() const {
    return line_;
  }
  bool atEnd() const {
    return atEnd_;
  }

 private:
  std::string data_;
  std::size_t next_ = 0;
  std::string line_;
  bool atEnd_ = false;
};

// Lines as hostile input has them: mostly short, some long and some longer
// than a line may be, lone carriage returns, NUL bytes, empty lines, the
// texts looked for, and both line ends; several blocks of it.
std::string randomLines(std::mt19937& random, std::size_t size) {
  const char* const pieces[] = {" 10", "  0", "A", "ENTITIES", "", "7.5"};
  const char* const lineEnds[] = {"\n", "\r\n", "\r\n", "\r\r\n"};
  std::string text;
  while (text.size() < size) {
    std::string line;
    std::size_t kind = random() % 20;
    // Out of 20 draws, 13 give a short text from the list, 2 a run of up to 19 characters, 1 a
    // length near the limit, 1 a NUL byte, 1 a line of 300 to 499 characters and 2 a stray
    // carriage return.
    if (kind < 13) {
      line = pieces[random() % 6];
    } else if (kind < 15) {
      line = std::string(random() % 20, 'x');
    } else if (kind < 16) {
      // Lengths 110 to 139 fall on both sides of the 125 character limit.
      line = std::string(110 + random() % 30, 'y');
    } else if (kind < 17) {
      line = std::string(1, '\0') + "9";
    } else if (kind < 18) {
      line = std::string(300 + random() % 200, 'z');
    } else {
      // A lone carriage return anywhere, so that the line is one of the
      // texts only once the return is dropped.
      line = pieces[random() % 3];
      // The extra 1 allows the position after the last character.
      std::size_t at = random() % (line.size() + 1);
      line = line.substr(0, at) + "\r" + line.substr(at);
    }
    text += line + lineEnds[random() % 4];
  }
  return text;
}

TEST_F(DxfReader, LineSearchThatMeetsTheEndLeavesTheLastLineRead) {
  const LineText texts[] = {"Z\n"};
  openDxfText("A\r\n B\r\n");
  EXPECT_EQ(readUntilOneOf(texts), -1);
  EXPECT_TRUE(state.dxfAtEnd);
  EXPECT_STREQ(state.currentLine, " B\n");
  fclose(state.dxfFile);
}

TEST_F(DxfReader, AgreesWithByteByByteReading) {
  // The fixed seed gives the same texts and steps on every run, so a reported step can be
  // reproduced.
  std::mt19937 random(17);
  // The search returns an index into these arrays, so the name lists passed to expectUntil below
  // must keep the same order.
  const LineText oneText[] = {" 10\n"};
  const LineText twoTexts[] = {"  0\n", "A\n"};
  const LineText manyTexts[] = {"ENTITIES\n", "\n",  "A\n",  " 10\n",
                                "7.5\n",      "x\n", "  0\n"};
  // Rounds 0 to 2 read from memory, 3 to 5 from a file's descriptor.
  for (int round = 0; round < 6; ++round) {
    std::string data = randomLines(
        random, std::max<std::size_t>(3 * inputBlockChars + 1000, 300000));
    // Rounds 2 and 5, one from memory and one from a file. The size asked for above is at least
    // 300000, so the index cannot go below zero.
    if (round % 3 == 2) {
      data[data.size() - 5000] = '\x1a';  // the data ends there
    }
    if (round < 3) {
      openDxfText(data);
    } else {
      openDxfFileWithText(data);
    }
    ByteByByteReader reference(data);
    std::size_t step = 0;
    for (; !reference.atEnd(); ++step) {
      std::size_t how = random() % 4;
      int found = -1;
      int expected = -1;
      // Runs the search once, then moves the model forward until a line equals one of the names or
      // the data ends. Both sides then stand at the same place for the next step; expected stays
      // -1 when the end came first.
      auto expectUntil = [&](const auto& texts,
                             const std::vector<std::string>& names) {
        found = readUntilOneOf(texts);
        while (expected < 0 && reference.read()) {
          for (std::size_t i = 0; i < names.size(); ++i) {
            if (reference.line() == names[i]) {
              expected = static_cast<int>(i);
              break;
            }
          }
        }
      };
      if (how == 0) {
        bool more = readDxfLine();
        ASSERT_EQ(more, reference.read()) << "step " << step;
      } else if (how == 1) {
        expectUntil(oneText, {" 10\n"});
      } else if (how == 2) {
        expectUntil(twoTexts, {"  0\n", "A\n"});
      } else {
        expectUntil(manyTexts, {"ENTITIES\n", "\n", "A\n", " 10\n", "7.5\n",
                                "x\n", "  0\n"});
      }
      ASSERT_EQ(found, expected) << "step " << step;
      // Compared by length and not as C strings, so that characters after a NUL byte count too.
      ASSERT_EQ(std::string(state.currentLine, state.currentLineLength),
                reference.line())
          << "step " << step;
      ASSERT_EQ(state.dxfAtEnd, reference.atEnd()) << "step " << step;
    }
    // Guards against a round that passes after comparing next to nothing.
    EXPECT_GT(step, 2000u);
    fclose(state.dxfFile);
  }
}

}  // namespace
