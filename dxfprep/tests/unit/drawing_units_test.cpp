/*
 * Holds the unit functions to a second table of codes, names and millimetres that is kept here
 * apart from theirs. The first two tests walk that table, checking names in both directions and
 * then factors into two target units. The third goes outside it, with codes and names that must
 * come back as false, an empty name or nullopt.
 */
#include "dxf/drawing_units.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using dxfprep::isLengthUnit;
using dxfprep::unitFactor;
using dxfprep::unitName;
using dxfprep::unitNamed;

// The 24 lengths of $INSUNITS, written out again from their definitions:
// the names --from-units takes and the millimetres in one.
struct Length {
  long code;
  std::vector<std::string> names;  // the report's first
  double millimetres;
};
const std::vector<Length> lengths = {
    {1, {"inch", "in"}, 25.4},
    {2, {"foot", "ft"}, 12 * 25.4},
    {3, {"mile", "mi"}, 5280 * 12 * 25.4},
    {4, {"mm"}, 1},
    {5, {"cm"}, 10},
    {6, {"m"}, 1000},
    {7, {"km"}, 1e6},
    {8, {"microinch"}, 25.4e-6},
    {9, {"mil"}, 25.4e-3},
    {10, {"yard", "yd"}, 36 * 25.4},
    {11, {"angstrom"}, 1e-7},
    {12, {"nm"}, 1e-6},
    {13, {"micron", "um"}, 1e-3},
    {14, {"dm"}, 100},
    {15, {"dam"}, 1e4},
    {16, {"hm"}, 1e5},
    {17, {"Gm"}, 1e12},
    {18, {"au"}, 149'597'870'700e3},
    {19, {"ly"}, 9'460'730'472'580'800e3},
    {20, {"pc"}, 3.0856775814913673e19},
    // The US survey foot is 1200/3937 m.
    {21, {"us-foot", "us-ft"}, 1200e3 / 3937},
    {22, {"us-inch", "us-in"}, 1200e3 / 3937 / 12},
    {23, {"us-yard", "us-yd"}, 3 * 1200e3 / 3937},
    {24, {"us-mile", "us-mi"}, 5280 * 1200e3 / 3937},
};

// toupper is undefined for a negative char other than EOF, so the value goes through unsigned char
// first.
std::string upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

TEST(DrawingUnits, EveryLengthByEachOfItsNamesInAnyCase) {
  for (const Length& length : lengths) {
    EXPECT_TRUE(isLengthUnit(length.code));
    EXPECT_EQ(unitName(length.code), length.names.front());
    for (const std::string& name : length.names) {
      EXPECT_EQ(unitNamed(name), length.code) << name;
      EXPECT_EQ(unitNamed(upper(name)), length.code) << name;
    }
  }
}

TEST(DrawingUnits, FactorsIntoMillimetresAndInches) {
  for (const Length& length : lengths) {
    // The expected value may be rounded in other steps than the function's own, so a few units in
    // the last place are allowed; a unit into itself must give exactly 1.
    EXPECT_DOUBLE_EQ(unitFactor(length.code, 4), length.millimetres)
        << length.names.front();
    EXPECT_DOUBLE_EQ(unitFactor(length.code, 1), length.millimetres / 25.4)
        << length.names.front();
    EXPECT_EQ(unitFactor(length.code, length.code), 1);
  }
  EXPECT_EQ(unitFactor(1, 4), 25.4);
}

TEST(DrawingUnits, NothingElseIsALength) {
  for (long code : {-1L, 0L, 25L, 99L}) {
    EXPECT_FALSE(isLengthUnit(code)) << code;
    EXPECT_EQ(unitName(code), "") << code;
  }
  // Names must match whole: "Mm " would pass for mm in any case but for its trailing space, which
  // must not be trimmed.
  for (const char* name : {"", "furlong", "inches", "millimetre", "Mm "}) {
    EXPECT_EQ(unitNamed(name), std::nullopt) << name;
  }
}

}  // namespace
