#pragma once

#include <istream>

#include "report.h"
#include "shapes.h"

namespace dxfprep {

struct PrepareOptions {
  double tolerance = 0.001;
};

// Reads a whole ASCII DXF drawing and hands what it draws to the sink:
// every ENTITIES section in file order. Throws DxfError when the input is
// not a usable DXF file.
void prepareDrawing(std::istream& in, ShapeSink& sink, Report& report,
                    const PrepareOptions& options);

}  // namespace dxfprep
