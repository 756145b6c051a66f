// The groups of a binary drawing against what they hold, and against the
// groups of its ASCII twin; every cut of a binary file is refused with the
// offset where it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/dxf_error.h"
#include "dxf/group_reader.h"
#include "dxf/group_types.h"

namespace {

using dxfprep::DxfError;
using dxfprep::Group;
using dxfprep::GroupReader;
using dxfprep::LineReader;

// The length 22 is given because the literal holds a NUL: built from the bare pointer, the string
// would stop before that byte. The first group therefore starts at offset 22.
const std::string sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

int descriptorOf(const std::string& bytes) {
  int descriptor = memfd_create("drawing", MFD_CLOEXEC);
  // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function that returns
  // void. A short write marks the test as failed but still hands back the descriptor.
  EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  // Writing leaves the position at the end; without this the reader would start there and find no
  // bytes.
  lseek(descriptor, 0, SEEK_SET);
  return descriptor;
}

// Reads until next() gives an empty optional. A refusal passes through to the caller as it was
// thrown, and the groups read before it are lost.
std::vector<Group> groupsOf(const std::string& bytes) {
  int descriptor = descriptorOf(bytes);
  LineReader lines(descriptor);
  GroupReader reader(lines);
  std::vector<Group> groups;
  try {
    while (std::optional<Group> group = reader.next()) {
      groups.push_back(*group);
    }
  } catch (...) {
    // The descriptor is closed on this path too, as the test of every cut comes through here once
    // for each length of the file.
    close(descriptor);
    throw;
  }
  close(descriptor);
  return groups;
}

std::string readFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  // The empty braces are the end iterator. A file that cannot be opened gives an empty string, not
  // an error.
  return {std::istreambuf_iterator<char>(file), {}};
}

template <typename Number>
std::string bytesOf(Number value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);  // little-endian host
  return bytes;
}

std::string twoByteCode(int code) {
  return bytesOf(static_cast<uint16_t>(code));
}

// The 8 counts the NUL that ends the text. With its code the group takes 10 bytes, so behind the
// sentinel the next one starts at 22 + 10 = 32.
const std::string sectionStart = twoByteCode(0) + std::string("SECTION\0", 8);

struct Expected {
  int code;
  std::string value;
  // Where the group's code starts, not its value, counted in bytes from the start of the file with
  // the sentinel included.
  long offset;
};

TEST(BinaryGroups, EachKindOfValueBecomesTheTextOfItsAsciiForm) {
  std::string body =
      sectionStart +                            // 22
      twoByteCode(10) + bytesOf(0.1) +          // 32
      twoByteCode(40) + bytesOf(-1e300) +       // 42
      twoByteCode(20) + bytesOf(-0.0) +         // 52
      twoByteCode(70) + bytesOf(int16_t{-2}) +  // 62
      twoByteCode(90) + bytesOf(int32_t{-70000}) + twoByteCode(160) +
      bytesOf(int64_t{-5000000000}) + twoByteCode(290) + std::string(1, '\1') +
      twoByteCode(310) + std::string("\3\0\xAB\xFF", 4) + twoByteCode(1000) +
      std::string("a b\0", 4) + twoByteCode(8) + std::string("\0", 1);
  // Each offset is the one before plus two bytes of code plus the value: 70 at 62 holds two bytes,
  // so 90 starts at 66, and its four put 160 at 72. In group 310 the first byte, 3, is the count
  // of bytes that follow and is not part of the text 00ABFF.
  const std::vector<Expected> expected = {
      {0, "SECTION", 22},       {10, "0.1", 32}, {40, "-1e+300", 42},
      {20, "-0", 52},           {70, "-2", 62},  {90, "-70000", 66},
      {160, "-5000000000", 72}, {290, "1", 82},  {310, "00ABFF", 85},
      {1000, "a b", 91},        {8, "", 97},
  };
  std::vector<Group> groups = groupsOf(sentinel + body);
  // Fatal, because the loop indexes both lists by the size of the first.
  ASSERT_EQ(groups.size(), expected.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(groups[i].code, expected[i].code);
    EXPECT_EQ(groups[i].value, expected[i].value);
    EXPECT_EQ(groups[i].place.number, expected[i].offset);
    EXPECT_TRUE(groups[i].place.isOffset);
  }
  EXPECT_EQ(groups[1].real(), 0.1);  // the same double, read back
}

TEST(BinaryGroups, OneByteCodesWithTheMarkOfTwoByteOnes) {
  // A code that does not fit one byte is written as 0xff and then two bytes: 1070 becomes ff 2e
  // 04. Codes 0 and 10 take a single byte here.
  std::string body = std::string("\0SECTION\0", 9) + "\x0a" + bytesOf(2.5) +
                     "\xff" + twoByteCode(1070) + bytesOf(int16_t{300}) +
                     "\xff" + twoByteCode(1001) + std::string("APP\0", 4);
  std::vector<Group> groups = groupsOf(sentinel + body);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[1].code, 10);
  EXPECT_EQ(groups[1].value, "2.5");
  EXPECT_EQ(groups[2].code, 1070);
  EXPECT_EQ(groups[2].value, "300");
  EXPECT_EQ(groups[3].code, 1001);
  EXPECT_EQ(groups[3].value, "APP");
}

// The plain model: the ASCII twin holds the same groups, numbers as
// numbers of the same value and all else as the same text.
TEST(BinaryGroups, BothWidthsGiveTheGroupsOfTheAsciiTwin) {
  const std::string golden = GOLDEN_DIR;
  std::vector<Group> ascii =
      groupsOf(readFile(golden + "/binary-ascii-twin/files/input.dxf"));
  // Keeps the comparison from passing on an empty or nearly empty twin.
  ASSERT_GT(ascii.size(), 50u);
  for (const char* width : {"one", "two"}) {
    SCOPED_TRACE(width);
    std::vector<Group> binary = groupsOf(
        readFile(golden + "/binary-" + width + "-byte-codes/files/input.dxf"));
    ASSERT_EQ(binary.size(), ascii.size());
    for (size_t i = 0; i < binary.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(binary[i].code, ascii[i].code);
      // One real number can be written in several ways, such as 2.5 and 2.50, so reals are
      // compared as doubles; other values are compared as text without the blanks around it.
      if (dxfprep::valueKindOf(binary[i].code) == dxfprep::ValueKind::real) {
        EXPECT_EQ(binary[i].real(), ascii[i].real());
      } else {
        EXPECT_EQ(binary[i].trimmedValue(), ascii[i].trimmedValue());
      }
    }
  }
}

// A cut at every byte: the groups before it, then the end of the input or
// a refusal that names the offset where the file ends.
TEST(BinaryGroups, EveryCutIsRefusedWithTheOffsetWhereTheFileEnds) {
  const std::string whole = readFile(std::string(GOLDEN_DIR) +
                                     "/binary-two-byte-codes/files/input.dxf");
  size_t wholeGroups = groupsOf(whole).size();
  // From one byte past the sentinel to one byte short of the whole. A cut between two groups may
  // end quietly, but then with fewer groups than the whole; a cut inside a group must name the
  // length as its offset.
  for (size_t length = sentinel.size() + 1; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    try {
      EXPECT_LT(groupsOf(whole.substr(0, length)).size(), wholeGroups);
    } catch (const DxfError& error) {
      EXPECT_EQ(std::string(error.what()),
                "offset " + std::to_string(length) +
                    ": the file ends inside a group (cut short)");
    }
  }
}

TEST(BinaryGroups, TextOfTheLongestLengthIsReadAndLongerRefused) {
  std::string start = sentinel + sectionStart + twoByteCode(1);
  std::string longest(dxfprep::longestLine, 'x');
  // The NUL is added as a char, since an empty C string would add nothing. It does not count
  // towards the longest length.
  std::vector<Group> groups = groupsOf(start + longest + '\0');
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].value, longest);
  try {
    // One byte over the limit. The refusal names offset 32, where the group starts, not the place
    // where the text grows too long.
    groupsOf(start + longest + "x" + '\0');
    ADD_FAILURE() << "a text longer than the longest is read";
  } catch (const DxfError& error) {
    EXPECT_EQ(std::string(error.what()),
              "offset 32: a text value longer than 65536 bytes; not a DXF "
              "file");
  }
}

TEST(BinaryGroups, FirstGroupCodeThatIsNotZeroIsRefused) {
  try {
    // The group is complete, so only its code can be the reason for the refusal.
    groupsOf(sentinel + twoByteCode(10) + bytesOf(1.0));
    ADD_FAILURE() << "a first group of code 10 is read";
  } catch (const DxfError& error) {
    EXPECT_EQ(std::string(error.what()),
              "offset 22: a binary DXF file whose first group code is not 0");
  }
}

// A drawing of nothing but its EOF: the width is told by group 0 alone.
TEST(BinaryGroups, DrawingOfOnlyItsEndInEachWidth) {
  // After the first zero byte comes the E of the text in one width and a second zero in the other.
  // The lengths 5 and 6 keep the NULs in the strings.
  for (const std::string& body :
       {std::string("\0EOF\0", 5), std::string("\0\0EOF\0", 6)}) {
    std::vector<Group> groups = groupsOf(sentinel + body);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].code, 0);
    EXPECT_EQ(groups[0].value, "EOF");
  }
}

}  // namespace
