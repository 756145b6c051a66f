// dxfprep's options, each once in one table: its names, its value, its lines
// of --help and what it does to the command line. The parser finds options
// here, and --help lists them from here.
#pragma once

#include <optional>
#include <string>

#include "cli/options.h"

namespace dxfprep {

// The command line as the options build it.
struct ParseState {
  CommandLine commandLine;
  bool joinGiven = false;
  bool orderBoundGiven = false;
  // The first of the options that work only with --order and shape the
  // contours: --direction and the leads.
  const char* contourOptionGiven = nullptr;
  bool stop = false;  // --help or --version: nothing after it is read
};

// A usage error, or nothing.
using UsageProblem = std::optional<std::string>;

// What an option takes: nothing; a value, after '=' or as the next
// argument; or a value only after '=', which it then refuses.
enum class OptionValue { none, required, refusedAfterEquals };

struct Option {
  const char* section;    // the heading of the help's part it begins, or null
  const char* shortName;  // "-q", or null
  const char* longName;   // "--quiet", or null
  const char* valueName;  // the value as the help shows it, or null
  OptionValue value;
  const char* help;  // its lines, after the name as the help shows it
  // Takes the option into the command line; the value is missing for an
  // option that takes none.
  UsageProblem (*take)(ParseState& parse,
                       const std::optional<std::string>& value);
};

// The option that `argument` names exactly; else the one that takes a value
// and whose long name stands before '=' in it, with what follows in
// `attached`. Null for an unknown option.
const Option* findOption(const std::string& argument,
                         std::optional<std::string>& attached);

// The options part of --help, a heading before each part.
std::string optionsHelp();

}  // namespace dxfprep
