/*
 * Converts between length units through their size in millimetres, and picks the unit variables
 * and linetype scale out of the HEADER. A unit's code is its index in one table, which the name
 * lookups and the factor share, so the order of the rows carries meaning.
 */
#include "dxf/drawing_units.h"

#include <iterator>

#include "base/dxf_error.h"
#include "base/folded_name.h"

namespace dxfprep {
namespace {

struct Unit {
  const char* name;
  const char* otherName;  // or null
  double millimetres;
};

// By the value of $INSUNITS; 0 says nothing.
constexpr Unit unitTable[] = {
    {"", nullptr, 0},
    {"inch", "in", 25.4},
    {"foot", "ft", 304.8},
    {"mile", "mi", 1'609'344},
    {"mm", nullptr, 1},
    {"cm", nullptr, 10},
    {"m", nullptr, 1e3},
    {"km", nullptr, 1e6},
    {"microinch", nullptr, 25.4e-6},
    {"mil", nullptr, 25.4e-3},
    {"yard", "yd", 914.4},
    {"angstrom", nullptr, 1e-7},
    {"nm", nullptr, 1e-6},
    {"micron", "um", 1e-3},
    {"dm", nullptr, 100},
    {"dam", nullptr, 1e4},
    {"hm", nullptr, 1e5},
    {"Gm", nullptr, 1e12},
    {"au", nullptr, 1.495978707e14},
    {"ly", nullptr, 9.4607304725808e18},
    {"pc", nullptr, 3.0856775814913673e19},
    {"us-foot", "us-ft", 1200e3 / 3937},
    {"us-inch", "us-in", 100e3 / 3937},
    {"us-yard", "us-yd", 3600e3 / 3937},
    {"us-mile", "us-mi", 6336e6 / 3937},
};

constexpr long inchCode = 1;
constexpr long millimetreCode = 4;

}  // namespace

long unitCode(Units units) {
  return units == Units::inches ? inchCode : millimetreCode;
}

bool isLengthUnit(long code) {
  return code > 0 && code < static_cast<long>(std::size(unitTable));
}

std::string unitName(long code) {
  return isLengthUnit(code) ? unitTable[code].name : "";
}

std::optional<long> unitNamed(std::string_view name) {
  std::string folded = foldedName(std::string(name));
  // Starts at 1 so that code 0, which names no unit, is never returned.
  for (long code = 1; code < static_cast<long>(std::size(unitTable)); ++code) {
    const Unit& unit = unitTable[code];
    if (folded == foldedName(unit.name) ||
        (unit.otherName && folded == foldedName(unit.otherName))) {
      return code;
    }
  }
  return std::nullopt;
}

// Both codes must be length units unless they are equal: the table is indexed unchecked, and row 0
// as the target would divide by zero. From foot (2) to inch (1) the factor is 304.8 / 25.4, about
// 12.
double unitFactor(long from, long to) {
  if (from == to) {
    return 1;  // the numbers are kept exactly
  }
  return unitTable[from].millimetres / unitTable[to].millimetres;
}

// A group 9 names a variable and the groups after it hold its value, so the name is remembered
// from one group to the next. A variable that is absent leaves its field at the default; one given
// twice keeps the last value.
HeaderUnits readHeaderUnits(GroupReader& reader) {
  HeaderUnits units;
  std::optional<long>* named = nullptr;  // the variable the last group 9 named
  bool ltscaleNamed = false;             // or $LTSCALE
  while (std::optional<Group> group = reader.next()) {
    if (group->code == 0 && group->trimmedValue() == "ENDSEC") {
      return units;
    }
    if (group->code == 9) {
      std::string name = group->trimmedValue();
      // Forgotten at every new name, or the 70 of some other variable would be taken for the
      // units.
      named = nullptr;
      ltscaleNamed = name == "$LTSCALE";
      if (name == "$INSUNITS") {
        named = &units.insunits;
      } else if (name == "$MEASUREMENT") {
        named = &units.measurement;
      }
    } else if (named && group->code == 70) {
      *named = group->integer();
      // Only the first 70 after the name counts.
      named = nullptr;
    } else if (ltscaleNamed && group->code == 40) {
      units.linetypeScale = group->real();
      ltscaleNamed = false;
    }
  }
  // Reached only when the groups run out before ENDSEC.
  throw errorAt(reader.place(),
                "the file ends inside the HEADER section (cut short?)");
}

}  // namespace dxfprep
