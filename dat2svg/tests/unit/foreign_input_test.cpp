// Files that are no DAT file, told from their first bytes, and DAT files
// (odd ones too) that must not be taken for them.
#include "foreign_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// One row of the table: the first bytes of a file and the full text that foreignInput must give
// for them.
struct HeadCase {
  const char* name;
  // A std::string, so that the rows written with the s suffix keep their zero bytes; a plain
  // literal would end at the first one.
  std::string head;
  const char* reason;  // nullptr: may be a DAT file
};

const char* const dxf = "it looks like a DXF drawing; prepare it with dxfprep";

// Several rows differ in little: a lone 0 line is no DXF without SECTION after it, and a closing
// Ctrl-Z passes where the byte 2 in the same place makes the data binary.
const HeadCase headCases[] = {
    {"DXF with CR LF", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", dxf},
    {"DXF with LF, code unpadded", "0\nSECTION\n", dxf},
    {"DXF opening with a comment", "999\ndrawn by hand\n  0\nSECTION\n", dxf},
    {"DXF after a UTF-8 mark", "\xEF\xBB\xBF  0\nSECTION\n", dxf},
    {"binary DXF", "AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0"s,
     "it looks like a binary DXF drawing; prepare it with dxfprep"},
    {"DWG", "AC1015\0\0\0\x01\x02"s,
     "it looks like a DWG drawing; save it as DXF from the CAD program; "
     "prepare it with dxfprep"},
    {"zeros", std::string(512, '\0'), "it holds binary data"},
    {"a control byte after records",
     "L  1=    0.00000,    0.00000,    1.00000,    0.00000\r\n\x02",
     "it holds binary data"},
    {"DAT records", "L  1=    0.00000,    0.00000,    1.00000,    0.00000\r\n",
     nullptr},
    {"empty", "", nullptr},
    {"Ctrl-Z at the end", "C  1=    0.00000,    0.00000,    1.00000\r\n\x1a",
     nullptr},
    {"a number then no SECTION",
     "0\nL  1=    0.00000,    0.00000,    1.00000,    0.00000\n", nullptr},
    {"tabs and UTF-8 text", "L\t1=\xC3\xA9\n", nullptr},
};

TEST(ForeignInput, TellsWhatAFileIs) {
  for (const HeadCase& c : headCases) {
    std::optional<std::string> reason = foreignInput(c.head);
    if (c.reason == nullptr) {
      EXPECT_FALSE(reason) << c.name << ": " << reason.value_or("");
    } else {
      // With "(none)" standing in for an absent reason, a missed foreign file fails as a text
      // mismatch that shows both sides.
      EXPECT_EQ(reason.value_or("(none)"), c.reason) << c.name;
    }
  }
}

}  // namespace
