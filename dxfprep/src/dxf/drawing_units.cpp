#include "dxf/drawing_units.h"

#include <iterator>

#include "base/dxf_error.h"

namespace dxfprep {
namespace {

struct Unit {
  const char* name;
  double millimetres;
};

// By the value of $INSUNITS; 0 says nothing.
constexpr Unit unitTable[] = {
    {"", 0},
    {"inches", 25.4},
    {"feet", 304.8},
    {"miles", 1'609'344},
    {"millimetres", 1},
    {"centimetres", 10},
    {"metres", 1e3},
    {"kilometres", 1e6},
    {"microinches", 25.4e-6},
    {"mils", 25.4e-3},
    {"yards", 914.4},
    {"angstroms", 1e-7},
    {"nanometres", 1e-6},
    {"microns", 1e-3},
    {"decimetres", 100},
    {"decametres", 1e4},
    {"hectometres", 1e5},
    {"gigametres", 1e12},
    {"astronomical units", 1.495978707e14},
    {"light years", 9.4607304725808e18},
    {"parsecs", 3.0856775814913673e19},
    {"US survey feet", 1200e3 / 3937},
    {"US survey inches", 100e3 / 3937},
    {"US survey yards", 3600e3 / 3937},
    {"US survey miles", 6336e6 / 3937},
};

bool isLength(long units) {
  return units > 0 && units < static_cast<long>(std::size(unitTable));
}

}  // namespace

std::optional<long> readDrawingUnits(GroupReader& reader,
                                     double& linetypeScale) {
  std::optional<long> units;
  std::string variable;  // named by the last group 9
  while (std::optional<Group> group = reader.next()) {
    if (group->code == 0 && group->trimmedValue() == "ENDSEC") {
      return units;
    }
    if (group->code == 9) {
      variable = group->trimmedValue();
    } else if (variable == "$INSUNITS" && group->code == 70) {
      units = group->integer();
      variable.clear();
    } else if (variable == "$LTSCALE" && group->code == 40) {
      linetypeScale = group->real();
      variable.clear();
    }
  }
  throw errorAtLine(reader.lineNumber(),
                    "the file ends inside the HEADER section (cut short?)");
}

double unitFactor(std::optional<long> drawingUnits, Units target) {
  std::string option =
      "--units " + std::string(target == Units::inches ? "inch" : "mm");
  if (!drawingUnits) {
    throw DxfError(option +
                   ": the drawing does not say its units (no $INSUNITS); "
                   "use --scale");
  }
  if (!isLength(*drawingUnits)) {
    throw DxfError(option +
                   ": the drawing does not say its units ($INSUNITS "
                   "is " +
                   std::to_string(*drawingUnits) + "); use --scale");
  }
  double millimetres = unitTable[*drawingUnits].millimetres;
  return target == Units::inches ? millimetres / 25.4 : millimetres;
}

std::string unitsName(long drawingUnits) {
  return isLength(drawingUnits) ? unitTable[drawingUnits].name : "";
}

std::string unitsName(Units units) {
  return units == Units::inches ? "inches" : "millimetres";
}

}  // namespace dxfprep
