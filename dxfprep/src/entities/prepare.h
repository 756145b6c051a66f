// The preparation of a whole drawing, section by section, and its options
// with their defaults. No other file holds those defaults.
#pragma once

#include <optional>

#include "base/shapes.h"
#include "curves/curve_approx.h"
#include "dxf/layer_table.h"
#include "dxf/line_reader.h"
#include "dxf/linetype_table.h"
#include "dxf/style_table.h"
#include "dxf/units_choice.h"
#include "entities/chosen_names.h"
#include "entities/entity_selection.h"
#include "entities/extents_survey.h"
#include "entities/layer_listing.h"
#include "entities/part_placement.h"
#include "entities/report.h"

namespace dxfprep {

struct PrepareOptions {
  double tolerance = 0.001;
  // The most entities the output may hold, each polyline vertex counted as
  // one entity.
  long long maxEntities = 10'000'000;
  // The most segments the approximation of one curve may make.
  long long maxSegments = defaultMostSegments;
  SelectionOptions selection;
  // The font text is lettered with, where selection.text asks for it.
  std::string textFont = "sans";
  double scale = 1;  // every coordinate multiplied by it
  // And taken from the drawing's units into those of --units.
  UnitsRequest units;
  PartPlacement placement;  // then the part mirrored and turned
  bool widths = false;      // wide polylines as their edges, not centre lines
  LayerListing* listing = nullptr;  // told the layer and kind of each entity
  ExtentsSurvey* survey = nullptr;  // told the kind, layer and line of each
  // The curves of blocks approximated once for every placement that keeps
  // their shape (entities/block_curves.h); off only where a check compares
  // that path with the plain one.
  bool blockCurves = true;
};

// What the drawing says of itself besides its entities.
struct DrawingFacts {
  LayerTable layers;
  LinetypeTable linetypes;
  StyleTable styles;  // the fonts and widths text is lettered to
  UnitsChoice units;  // the units its numbers were taken in
  double factor = 1;  // the coordinates were multiplied by it
  // Every layer the table holds or an entity is on, in model or paper
  // space or in a block.
  DrawingNames layerNames;
  // The linetypes of the table and those that entities met are drawn
  // with; the colours that entities met are drawn with.
  DrawingNames linetypeNames;
  DrawingNames colourNames;
};

// Reads a whole DXF drawing, ASCII or binary, and hands what it draws to the
// sink: every ENTITIES section in file order, then the MLINEs, whose styles
// follow the entities. Throws DxfError when the input is not a usable DXF
// file, and UnitsNotSaid when its units would be guessed and may not be.
DrawingFacts prepareDrawing(LineReader& lines, ShapeSink& sink, Report& report,
                            const PrepareOptions& options);

}  // namespace dxfprep
