// The command line of dat2svg.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arrow_head.h"

extern const char* const helpText;

struct Options {
  enum class Action { draw, help, version };
  Action action = Action::draw;
  std::string input;         // "-" is standard input
  std::string output = "-";  // "-" is standard output
  bool check = false;
  double gap = 0.01;
  ArrowRule arrows = ArrowRule::fitting;
  bool moves = false;
  bool leads = false;
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments);
