#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dxfprep {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  std::string input;
  std::string output;
  bool quiet = false;
  double tolerance = 0.001;
  long long maxEntities = 10'000'000;
  bool order = false;
  bool anyStart = false;
  double join = 1e-5;
};

// Parses the arguments after the program name; a usage error is returned
// as its message.
struct ParseResult {
  std::optional<CommandLine> commandLine;
  std::string error;
};
ParseResult parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace dxfprep
