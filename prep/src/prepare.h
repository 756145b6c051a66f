#pragma once

#include "line_reader.h"
#include "report.h"
#include "shapes.h"

namespace dxfprep {

struct PrepareOptions {
  double tolerance = 0.001;
  // The most entities the output may hold, each polyline vertex counted as
  // one entity.
  long long maxEntities = 10'000'000;
};

// Reads a whole ASCII DXF drawing and hands what it draws to the sink:
// every ENTITIES section in file order. Throws DxfError when the input is
// not a usable DXF file.
void prepareDrawing(LineReader& lines, ShapeSink& sink, Report& report,
                    const PrepareOptions& options);

}  // namespace dxfprep
