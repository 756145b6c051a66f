#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dxf/drawing_units.h"
#include "entities/entity_selection.h"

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
  double tolerance = 0.001;
  long long maxEntities = 10'000'000;
  bool order = false;
  bool anyStart = false;
  double join = 1e-5;
  // The segments --order holds at most: some 300 bytes each where every
  // line is a contour of its own, so about 1.5 GB.
  long long maxOrderSegments = 5'000'000;
  SelectionOptions selection;
  double scale = 1;
  std::optional<Units> units;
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

extern const char* const usage;

}  // namespace dxfprep
