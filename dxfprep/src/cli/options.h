// dxfprep's command line as parsed, and what --help shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entities/prepare.h"
#include "ordering/contour_order.h"

namespace dxfprep {

struct CommandLine {
  enum class Action { run, help, version, listLayers };
  // What an output holds: a prepared drawing, or the DAT file made of it.
  enum class OutputKind { byName, dat, dxf };
  Action action = Action::run;
  std::vector<std::string> inputs;
  std::string output;        // the output of a single input
  std::string outputFolder;  // -o: one output per input in this folder
  OutputKind to = OutputKind::byName;
  bool quiet = false;
  bool strict = false;
  // What is drawn, and its size and shape; their defaults are the
  // preparation's own. The listing is never set here.
  PrepareOptions prepare;
  // --origin: where the extents of the part are moved, after every other
  // change of size and shape, and before the ordering.
  enum class Origin { asDrawn, lowerLeft, centre };
  Origin origin = Origin::asDrawn;
  bool order = false;
  OrderOptions ordering;  // with --order
  // Linework drawn twice is kept, not removed before the output.
  bool keepDoubles = false;
  // The segments --order holds at most: some 300 bytes each where every
  // line is a contour of its own, so about 1.5 GB.
  long long maxOrderSegments = 5'000'000;
};

// Parses the arguments after the program name; a usage error is returned
// as its message.
struct ParseResult {
  std::optional<CommandLine> commandLine;
  std::string error;
};
ParseResult parseCommandLine(const std::vector<std::string>& arguments);

// Whether an output of that name gets the DAT file: by --to, or else by its
// name (ending in .dat), or in a folder (-o) unless --to dxf.
bool writesDat(const CommandLine& commandLine, const std::string& output);

// What --help shows: the usage, every option, the report and the statuses.
const std::string& helpText();

}  // namespace dxfprep
