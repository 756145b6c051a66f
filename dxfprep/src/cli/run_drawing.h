// One drawing prepared as the command line says, or its layers listed, and
// how that ended.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "companion_output/output_file.h"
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
  // --quiet: units guessed or passed over, names chosen that it does not
  // have, numbers that wrap.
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

// The layer table of --list-layers to standard output; the status.
int listLayers(const CommandLine& commandLine);

// The warning of a drawing that leaves the machine nothing to do.
extern const char* const nothingToConvert;

}  // namespace dxfprep
