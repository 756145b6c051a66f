// One drawing prepared as the command line says, or its layers listed, and
// how that ended.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "companion_output/output_file.h"
#include "doubles/drawn_once.h"
#include "dxf/line_reader.h"
#include "entities/extents_survey.h"
#include "entities/prepare.h"
#include "entities/report.h"
#include "ordering/contour_order.h"
#include "writing/dxf_writer.h"

namespace dxfprep {

// How the preparation of one drawing ended.
struct DrawingOutcome {
  // nothingRefused, unitsRefused: by --strict, nothing written.
  enum class Kind { written, failed, nothingRefused, unitsRefused };
  Kind kind = Kind::written;
  std::string error;  // a failure, as a message names it
  RecordCounts records;
  std::string outputName;  // as messages name it
  bool nothingToConvert = false;
  // Warnings of the drawing, each after "NAME: warning: ", also with
  // --quiet: entities whose groups contradict each other, units guessed or
  // passed over, names chosen that it does not have, numbers that wrap.
  std::vector<std::string> warnings;
};

// Prepares the drawing `input` into `output` as the command line says: the
// prepared drawing, or the DAT file made of it. The report of what became
// of its entities goes to `report` where given. No output may be one of
// `inputs`.
DrawingOutcome prepareOne(const CommandLine& commandLine,
                          const std::string& input, const std::string& output,
                          std::ostream* report,
                          const std::vector<companion::FileIdentity>& inputs);

// What the preparation of one drawing made besides its output.
struct PreparedDrawing {
  DrawingFacts facts;
  Report report;
  std::optional<DoublesSummary> doubles;  // unless --keep-doubles
  std::optional<OrderSummary> order;      // with --order
  RecordCounts records;
  long entitiesWritten = 0;
  std::vector<std::string> warnings;  // each printed with the drawing's name
  Extents extents;  // of what the machine gets, before --origin moves it
  Vec2 offset;      // what --origin took from every coordinate
  // Nothing to convert under --strict: nothing more was written, and the
  // output is to be given up.
  bool refused = false;
};

// The work of prepareOne between its input and its output: reads the
// drawing from `lines` and writes to `out` the prepared drawing, or, with
// `dat`, the DAT file made of it (named `outName` in messages). Throws
// DxfError and FileError, and what `out` throws. With `streamedDat` the
// DAT file's records go into `out` as they are made: only for an output of
// which a failure leaves nothing (see convertToDat).
PreparedDrawing prepareAndWrite(const CommandLine& commandLine,
                                LineReader& lines, bool dat, std::ostream& out,
                                const std::string& outName, bool streamedDat);

// The layer table of --list-layers to standard output; the status.
int listLayers(const CommandLine& commandLine);
// The same table of the drawing read from `lines`, to `out`. Throws
// DxfError.
void writeLayerListing(const CommandLine& commandLine, LineReader& lines,
                       std::ostream& out);

// The warning of a drawing that leaves the machine nothing to do.
extern const char* const nothingToConvert;

}  // namespace dxfprep
