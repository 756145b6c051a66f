/*
 * Feeds chosen bytes to LineReader through real descriptors and checks the lines that come out, or
 * the text of the DxfError thrown. Most tests put a string into an in-memory file with
 * descriptorOf and drain it with linesOf, which closes the descriptor once the lines run out, so
 * each descriptor serves one call. The directory and pipe tests open their own, to get a failing
 * read and input that arrives in pieces.
 */
#include "dxf/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "base/dxf_error.h"

namespace {

using dxfprep::LineReader;
using dxfprep::longestLine;

// A descriptor that reads back `bytes`, as a file would.
int descriptorOf(const std::string& bytes) {
  int descriptor = memfd_create("drawing", MFD_CLOEXEC);
  EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  // The write leaves the offset at the end; without going back to 0 the reader would find no
  // bytes.
  lseek(descriptor, 0, SEEK_SET);
  return descriptor;
}

std::vector<std::string> linesOf(int descriptor) {
  LineReader reader(descriptor);
  std::vector<std::string> lines;
  for (std::string line; reader.next(line);) {
    lines.push_back(line);
  }
  close(descriptor);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, EveryKindOfLineEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  // A CR run counts as one line end only as CR CR LF: in "a\r\r\r\nb" the first CR ends "a" and
  // the other three bytes end an empty line.
  const Case cases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR CR LF", "a\r\r\nb\r\r\n", {"a", "b"}},
      {"CR alone", "a\rb\r", {"a", "b"}},
      {"mixed", "1\r\n2\n3\r4\r\r\n5", {"1", "2", "3", "4", "5"}},
      {"empty line, LF", "a\n\nb\n", {"a", "", "b"}},
      {"empty line, CR LF", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"empty line, CR alone", "a\r\rb\r", {"a", "", "b"}},
      {"CR then CR CR LF", "a\r\r\r\nb", {"a", "", "b"}},
      {"LF then CR", "a\n\rb", {"a", "", "b"}},
      {"no line end at the end", "a\nb", {"a", "b"}},
      {"CR at the very end", "a\r", {"a"}},
      {"nothing", "", {}},
      {"one line end", "\n", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linesOf(descriptorOf(c.bytes)), c.lines);
  }
}

// The reader takes 64 KiB a read: line ends that straddle the end of one
// block and the start of the next.
TEST(LineReader, LineEndAcrossBlocks) {
  // With 65534 bytes before it, CR CR LF has both CRs at the end of the first block and its LF at
  // the start of the second; with 65536 the whole line end falls in the second.
  for (size_t length : {65534u, 65535u, 65536u}) {
    for (std::string end : {"\n", "\r\n", "\r\r\n", "\r"}) {
      SCOPED_TRACE(std::to_string(length) + " " + std::to_string(end.size()));
      std::string first(length, 'x');
      EXPECT_EQ(linesOf(descriptorOf(first + end + "next\n")),
                (Lines{first, "next"}));
    }
  }
}

TEST(LineReader, LineOfExactlyTheLongestLengthIsRead) {
  std::string longest(longestLine, 'v');
  EXPECT_EQ(linesOf(descriptorOf(" 1\n" + longest + "\n  0\n")),
            (Lines{" 1", longest, "  0"}));
  // The limit holds too when the input ends without a line end.
  EXPECT_EQ(linesOf(descriptorOf(" 1\n" + longest)), (Lines{" 1", longest}));
}

TEST(LineReader, LineOneByteLongerIsRefused) {
  for (std::string tail : {"", "\n", "more and more"}) {
    SCOPED_TRACE(tail);
    int descriptor =
        descriptorOf(" 1\n" + std::string(longestLine + 1, 'v') + tail);
    try {
      linesOf(descriptor);
      ADD_FAILURE() << "no error";
    } catch (const dxfprep::DxfError& error) {
      EXPECT_STREQ(error.what(),
                   "line 2: a line longer than 65536 bytes; not an ASCII DXF "
                   "file");
    }
  }
}

TEST(LineReader, ReadErrorGivesTheSystemsReason) {
  int folder = open(".", O_RDONLY | O_DIRECTORY);
  try {
    linesOf(folder);
    ADD_FAILURE() << "no error";
  } catch (const dxfprep::DxfError& error) {
    EXPECT_STREQ(error.what(), "read error after line 0: Is a directory");
  }
}

// A pipe hands out what was written so far: a line end may come in two
// reads, and the reader waits for the rest.
TEST(LineReader, PipeThatDeliversByteByByte) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string bytes = "  0\r\r\nLINE\r\n 10\r1.5\n";
  std::thread writer([&] {
    for (char c : bytes) {
      EXPECT_EQ(write(ends[1], &c, 1), 1);
      std::this_thread::yield();
    }
    // Closing the write end is what gives the reader its end of input; otherwise linesOf would
    // wait forever and join() would never be reached.
    close(ends[1]);
  });
  Lines lines = linesOf(ends[0]);
  writer.join();
  EXPECT_EQ(lines, (Lines{"  0", "LINE", " 10", "1.5"}));
}

}  // namespace
