// The units a drawing is drawn in ($INSUNITS), their names, and the factor
// that takes them into millimetres or inches.
#pragma once

#include <optional>
#include <string>

#include "dxf/group_reader.h"

namespace dxfprep {

enum class Units { millimetres, inches };

// The units the drawing says it is drawn in: $INSUNITS of its HEADER
// section, read up to its ENDSEC; nothing when it does not say. The scale
// of its linetypes, $LTSCALE, where it says one, goes into `linetypeScale`.
std::optional<long> readDrawingUnits(GroupReader& reader,
                                     double& linetypeScale);

// The factor that takes coordinates in the drawing's units (a value of
// $INSUNITS) into `target`. Throws DxfError when the drawing does not say
// its units, or says none that is a length.
double unitFactor(std::optional<long> drawingUnits, Units target);

// "inches", "millimetres", ... for a value of $INSUNITS that is a length.
std::string unitsName(long drawingUnits);
std::string unitsName(Units units);

}  // namespace dxfprep
