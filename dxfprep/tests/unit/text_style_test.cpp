/*
 * Checks the two lookups that decide how wide text is set: from a font name to a face's table of
 * advances, and from a style name to its font, width factor and slant. The font names a style
 * yields are of the kind the face lookup takes, but each lookup is tested on its own here. Style
 * entries are built in memory from group codes and values, so no drawing is read. A null face is a
 * valid answer, not a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/face_widths.h"
#include "dxf/entity.h"
#include "dxf/style_table.h"

namespace {

using dxfprep::Entity;
using dxfprep::faceWidthsFor;
using dxfprep::StyleTable;

// Groups keep the order given, which matters for extended data: a 1000 string belongs to the 1001
// name before it.
Entity styleEntry(std::vector<std::pair<int, std::string>> groups) {
  Entity entry;
  entry.name = "STYLE";
  for (auto& [code, value] : groups) {
    dxfprep::Group group;
    group.code = code;
    group.value = value;
    entry.groups.push_back(group);
  }
  return entry;
}

TEST(FaceWidths, FontNamesFindTheirFace) {
  struct Case {
    const char* font;
    const char* face;  // nullptr: the stroke font's own widths
  };
  // Folder, letter case and extension do not count, but a known name as a mere prefix is not
  // enough: arial2.ttf finds no face.
  const Case cases[] = {
      {"arial.ttf", "Liberation Sans"},
      {"ARIAL.TTF", "Liberation Sans"},
      {"C:\\Windows\\Fonts\\Arial.ttf", "Liberation Sans"},
      {"/usr/share/fonts/arial.ttf", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"arialn.ttf", "Liberation Sans Narrow"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"times.ttf", "Liberation Serif"},
      {"Times New Roman", "Liberation Serif"},
      {"timesbd.ttf", "Liberation Serif Bold"},
      {"cour.ttf", "Liberation Mono"},
      {"LiberationSans-Regular.ttf", "Liberation Sans"},
      {"DejaVuSans.ttf", "DejaVu Sans"},
      {"txt", nullptr},
      {"txt.shx", nullptr},
      {"romans.shx", nullptr},
      {"simplex.shx", nullptr},
      {"calibri.ttf", nullptr},
      {"arial2.ttf", nullptr},
      {"", nullptr},
      {".ttf", nullptr},
  };
  for (const Case& c : cases) {
    const dxfprep::FaceWidths* found = faceWidthsFor(c.font);
    if (!c.face) {
      EXPECT_EQ(found, nullptr) << c.font;
    } else {
      // Stops the test on null, since the next line reads through the pointer.
      ASSERT_NE(found, nullptr) << c.font;
      EXPECT_STREQ(found->face, c.face) << c.font;
    }
  }
}

// Liberation Sans is made to Arial's widths: the space 569, L 1139 and W
// 1933 of 2048 to the em, its H 1409 high.
TEST(FaceWidths, AdvancesAreInCapHeights) {
  const dxfprep::FaceWidths* sans = faceWidthsFor("arial.ttf");
  ASSERT_NE(sans, nullptr);
  // Compared exactly, so the advance must come from one division: 569 / 1409, about 0.404 cap
  // heights.
  EXPECT_EQ(sans->advance(' '), 569.0 / 1409);
  EXPECT_EQ(sans->advance('L'), 1139.0 / 1409);
  EXPECT_EQ(sans->advance('W'), 1933.0 / 1409);
  // A negative advance means the face has no width for the code; 31 and 127 lie just outside
  // printable ASCII.
  EXPECT_LT(sans->advance(31), 0);
  EXPECT_LT(sans->advance(127), 0);
  EXPECT_LT(sans->advance(0xB0), 0);
  // A monospaced face sets every character alike.
  const dxfprep::FaceWidths* mono = faceWidthsFor("cour.ttf");
  ASSERT_NE(mono, nullptr);
  for (char32_t code = dxfprep::firstFaceCode; code <= dxfprep::lastFaceCode;
       ++code) {
    EXPECT_EQ(mono->advance(code), mono->advance(U'M'))
        << static_cast<int>(code);
  }
}

TEST(StyleTable, StylesByNameInAnyCase) {
  StyleTable styles;
  styles.add(styleEntry({{2, "Narrow"}, {3, "romans.shx"}, {41, "0.8"}}));
  styles.add(
      styleEntry({{2, "SLANT"}, {3, "arial.ttf"}, {41, "0"}, {50, "15"}}));
  // With group 3 empty, the font comes from the string under ACAD; taking the first 1000 would
  // give "Not this".
  styles.add(styleEntry({{2, "Family"},
                         {3, ""},
                         {1001, "OTHER"},
                         {1000, "Not this"},
                         {1001, "ACAD"},
                         {1000, "Times New Roman"},
                         {1071, "0"}}));
  dxfprep::TextStyle narrow = styles.find("NARROW");
  EXPECT_EQ(narrow.font, "romans.shx");
  EXPECT_EQ(narrow.widthFactor, 0.8);
  // This entry has no group 50, so the slant stays 0.
  EXPECT_EQ(narrow.obliqueDegrees, 0);
  dxfprep::TextStyle slant = styles.find("slant");
  EXPECT_EQ(slant.font, "arial.ttf");
  EXPECT_EQ(slant.widthFactor, 1);  // not more than 0: none
  EXPECT_EQ(slant.obliqueDegrees, 15);
  EXPECT_EQ(styles.find("family").font, "Times New Roman");
  // A style the table lacks, and none named: txt, as CAD programs start.
  for (const char* name : {"MISSING", "", "STANDARD"}) {
    dxfprep::TextStyle standard = styles.find(name);
    EXPECT_EQ(standard.font, "txt") << name;
    EXPECT_EQ(standard.widthFactor, 1) << name;
    EXPECT_EQ(standard.obliqueDegrees, 0) << name;
  }
}

}  // namespace
