// Reading the DAT file's lines: line ends, the longest line, lines that
// cross the reader's blocks, and reading again from a pipe.
#include "dat_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Lines {
  std::vector<std::string> lines;
  std::string error;
};

Lines readAll(LineReader reader) {
  Lines read;
  std::string_view line;
  while (reader.next(line)) {
    read.lines.emplace_back(line);
    EXPECT_EQ(reader.lineNumber(), read.lines.size());
  }
  read.error = reader.error();
  return read;
}

// A file holding text, open for reading from its start.
int fileOf(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
  int fd = ::dup(fileno(file));
  std::fclose(file);
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

Lines linesOf(const std::string& text) {
  int fd = fileOf(text);
  Lines read = readAll(LineReader(fd, -1, "test.dat"));
  ::close(fd);
  return read;
}

struct LineEndCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

const LineEndCase lineEndCases[] = {
    {"empty file", "", {}},
    {"LF", "a\nb\n", {"a", "b"}},
    {"CR LF", "a\r\nb\r\n", {"a", "b"}},
    {"last line without a line end", "a\nb", {"a", "b"}},
    {"one CR dropped, another kept", "a\r\r\n", {"a\r"}},
    {"a CR alone ends no line", "a\rb\n", {"a\rb"}},
    {"empty lines", "\n\r\n\n", {"", "", ""}},
};

TEST(DatInput, LineEnds) {
  for (const LineEndCase& c : lineEndCases) {
    SCOPED_TRACE(c.name);
    Lines read = linesOf(c.text);
    EXPECT_EQ(read.lines, c.lines);
    EXPECT_EQ(read.error, "");
  }
}

TEST(DatInput, LineOfTheLongestLengthThenOneLonger) {
  std::string longest(maxLineBytes, 'x');
  Lines read = linesOf("a\n" + longest + "\n" + longest + "\r\n");
  EXPECT_EQ(read.lines, (std::vector<std::string>{"a", longest, longest}));
  EXPECT_EQ(read.error, "");

  read = linesOf("a\n" + longest + "x\n");
  EXPECT_EQ(read.lines, std::vector<std::string>{"a"});
  EXPECT_EQ(read.error,
            "test.dat:2: a line longer than 65536 bytes: not a DAT file");

  read = linesOf(longest + "x");  // and no line feed at all
  EXPECT_EQ(read.error,
            "test.dat:1: a line longer than 65536 bytes: not a DAT file");
}

// Lines of every length up to a few hundred bytes, so that the reader's
// block ends fall at every place in a line and in a CR LF.
TEST(DatInput, LinesAcrossBlocks) {
  std::vector<std::string> lines;
  std::string text;
  for (std::size_t i = 0; text.size() < 3'000'000; ++i) {
    lines.emplace_back(i % 397, static_cast<char>('a' + i % 26));
    text += lines.back() + (i % 2 ? "\r\n" : "\n");
  }
  EXPECT_EQ(linesOf(text).lines, lines);
}

TEST(DatInput, ReadAgainFromTheCopyOfAPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string text = "L  1=0,0,1,1\r\nC  1=0,0,1";
  ASSERT_EQ(::write(ends[1], text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  int savedInput = ::dup(STDIN_FILENO);
  ::dup2(ends[0], STDIN_FILENO);
  ::close(ends[0]);
  {
    DatInput input;
    ASSERT_NO_THROW(input.open("-"));
    EXPECT_EQ(input.name(), "standard input");
    std::vector<std::string> lines = {"L  1=0,0,1,1", "C  1=0,0,1"};
    for (int reading = 0; reading < 3; ++reading) {
      SCOPED_TRACE(reading);
      Lines read = readAll(input.read());
      EXPECT_EQ(read.lines, lines);
      EXPECT_EQ(read.error, "");
    }
  }
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);
}

}  // namespace
