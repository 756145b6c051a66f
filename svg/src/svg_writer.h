// Writes the picture of a list of records as one standalone SVG document.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "record.h"

// The picture is this many pixels along its longer side; a browser opens
// it at that size and the render script screenshots it at that size.
constexpr double pictureLongSidePixels = 800;

// The name goes into the document's title.
void writeSvg(std::ostream& out, const std::vector<Record>& records,
              std::string_view name);
