// The length units a drawing can be drawn in, numbered as $INSUNITS numbers
// them: their names, the factor between any two, and what the HEADER says
// of them ($INSUNITS, $MEASUREMENT).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dxf/group_reader.h"

namespace dxfprep {

// What --units converts into.
enum class Units { millimetres, inches };

// The value of $INSUNITS that names those units: 4 or 1.
long unitCode(Units units);

// Whether a value of $INSUNITS names a length (1 to 24; 0 says nothing).
bool isLengthUnit(long code);

// The short name of a length unit, as --from-units takes it and the report
// shows it: "inch", "mm", "us-foot"; empty for a value that is no length.
std::string unitName(long code);

// The length unit a name of --from-units stands for, in any case: a short
// name or its other spelling ("in", "ft", "um", ...).
std::optional<long> unitNamed(std::string_view name);

// The factor that takes coordinates in the length unit `from` into `to`.
double unitFactor(long from, long to);

// What the HEADER says of the units: each as written, where it is.
struct HeaderUnits {
  std::optional<long> insunits;     // $INSUNITS
  std::optional<long> measurement;  // $MEASUREMENT: 0 imperial, 1 metric
  double linetypeScale = 1;         // $LTSCALE, the scale of linetypes
};

// Reads the HEADER section up to its ENDSEC: the units, and the scale of
// the linetypes.
HeaderUnits readHeaderUnits(GroupReader& reader);

}  // namespace dxfprep
