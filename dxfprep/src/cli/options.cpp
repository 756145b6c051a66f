#include "cli/options.h"

#include <charconv>
#include <cmath>

#include "base/folded_name.h"

namespace dxfprep {

const char* const usage =
    "Usage: dxfprep [OPTIONS] INPUT.dxf OUTPUT.dxf\n"
    "       dxfprep [OPTIONS] INPUT.dxf OUTPUT.dat\n"
    "       dxfprep [OPTIONS] -o FOLDER INPUT.dxf...\n"
    "       dxfprep [OPTIONS] --list-layers INPUT.dxf\n"
    "Rewrite an ASCII DXF drawing as a plain R12 drawing of LINE, ARC,\n"
    "CIRCLE and POLYLINE entities that dxf2dat converts faithfully, or\n"
    "convert it into the DAT file at once (an output name ending in .dat).\n"
    "'-' as INPUT is standard input, as OUTPUT standard output.\n"
    "\n"
    "What is drawn:\n"
    "  --all-layers       draw the layers that are off or frozen, and\n"
    "                     Defpoints, too (left out unless given)\n"
    "  --layers A,B       draw only the linework on these layers\n"
    "  --exclude-layers A,B  leave these layers out, with the blocks\n"
    "                     inserted on them (names in any case)\n"
    "  --dimensions       draw dimensions (left out unless given, as are\n"
    "                     leaders, multileaders and tolerances)\n"
    "  --list-layers      write only a table of the layers: each one's state\n"
    "                     and, per entity kind, how many entities and how\n"
    "                     much linework it holds in model space\n"
    "\n"
    "Size and shape:\n"
    "  --scale F          multiply every coordinate by F\n"
    "  --units mm|inch    convert from the drawing's units ($INSUNITS) into\n"
    "                     millimetres or inches\n"
    "  --tolerance D      largest distance of an approximated curve from the\n"
    "                     true one, in the units of the output (default\n"
    "                     0.001)\n"
    "  --max-entities N   refuse a drawing whose output would hold more than\n"
    "                     N entities, each polyline vertex counted as one\n"
    "                     (default 10000000)\n"
    "  --order            write the linework as contours (ends that meet are\n"
    "                     joined), each after the contours inside it, in an\n"
    "                     order that keeps the moves between them short\n"
    "  --order=any-start  the same, and enter each closed polyline at its\n"
    "                     point nearest to where the last contour ended\n"
    "  --join D           with --order, join ends up to D apart, in the\n"
    "                     units of the output (default 0.00001)\n"
    "  --max-order-segments N  with --order, refuse a drawing of more than\n"
    "                     N segments, each line, arc and circle one and a\n"
    "                     polyline one a segment (default 5000000)\n"
    "\n"
    "Outputs:\n"
    "  -o FOLDER          write FOLDER/NAME.dat for each INPUT NAME.dxf\n"
    "  --to dat|dxf       write the DAT file or the prepared drawing,\n"
    "                     whatever the output's name (with -o: dat unless\n"
    "                     --to dxf)\n"
    "  --strict           end with status 3, writing nothing, when a drawing\n"
    "                     has no linework to convert\n"
    "  --quiet            do not report what became of the entities\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "The report on standard error says, per entity kind, how many entities\n"
    "were copied (written as they were), converted (the same geometry\n"
    "written another way: placed, turned into world coordinates, its arcs\n"
    "mirrored or made straight), exploded (a block reference or dimension\n"
    "drawn as the entities of its block), approximated (an ellipse, spline\n"
    "or curve seen askew replaced by arcs and lines within the tolerance)\n"
    "and left out, and why; then the records the DAT file gets.\n"
    "\n"
    "Exit status: 0 on success, 1 on a usage error, 2 when a file cannot be\n"
    "read or written or the input is not a usable ASCII DXF drawing (with\n"
    "-o: when any drawing failed), 3 with --strict when nothing was left to\n"
    "convert.\n";

namespace {

std::optional<double> parseNumber(const std::string& text) {
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<long long> parseCount(const std::string& text) {
  long long value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) {
    return std::nullopt;
  }
  return value;
}

// Layer names between commas; empty names are passed over.
std::vector<std::string> layerNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      comma = text.size();
    }
    if (comma > start) {
      names.push_back(text.substr(start, comma - start));
    }
    start = comma + 1;
  }
  return names;
}

bool isOption(const std::string& argument, const std::string& name) {
  return argument == name || argument.starts_with(name + "=");
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments)
      : arguments_(arguments) {}
  ParseResult parse();

 private:
  // The value of the option: after '=' or the next argument.
  std::optional<std::string> value(const std::string& name);
  bool option(const std::string& argument);
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  ParseResult check(std::vector<std::string> files);

  const std::vector<std::string>& arguments_;
  size_t i_ = 0;
  CommandLine commandLine_;
  bool joinGiven_ = false;
  bool orderBoundGiven_ = false;
  bool stop_ = false;  // --help or --version
  std::string error_;
};

std::optional<std::string> Parser::value(const std::string& name) {
  const std::string& argument = arguments_[i_];
  if (argument.size() > name.size()) {
    return argument.substr(name.size() + 1);
  }
  if (i_ + 1 < arguments_.size()) {
    return arguments_[++i_];
  }
  fail(name + " needs a value");
  return std::nullopt;
}

// Takes one option; false with the message on a usage error.
bool Parser::option(const std::string& argument) {
  CommandLine& c = commandLine_;
  if (argument == "--help" || argument == "-h") {
    c.action = CommandLine::Action::help;
    stop_ = true;
  } else if (argument == "--version") {
    c.action = CommandLine::Action::version;
    stop_ = true;
  } else if (argument == "--quiet" || argument == "-q") {
    c.quiet = true;
  } else if (argument == "--strict") {
    c.strict = true;
  } else if (argument == "--all-layers") {
    c.selection.allLayers = true;
  } else if (argument == "--dimensions") {
    c.selection.dimensions = true;
  } else if (argument == "--list-layers") {
    c.action = CommandLine::Action::listLayers;
  } else if (isOption(argument, "--layers") ||
             isOption(argument, "--exclude-layers")) {
    std::string name = argument.substr(0, argument.find('='));
    std::optional<std::string> text = value(name);
    if (!text) {
      return false;
    }
    std::vector<std::string> names = layerNames(*text);
    if (names.empty()) {
      return fail(name + " needs layer names, separated by commas");
    }
    auto& list =
        name == "--layers" ? c.selection.layers : c.selection.excludedLayers;
    list.insert(list.end(), names.begin(), names.end());
  } else if (isOption(argument, "--tolerance")) {
    std::optional<std::string> text = value("--tolerance");
    if (!text) {
      return false;
    }
    std::optional<double> tolerance = parseNumber(*text);
    if (!tolerance || *tolerance <= 0) {
      return fail("--tolerance needs a positive number, not '" + *text + "'");
    }
    c.tolerance = *tolerance;
  } else if (isOption(argument, "--scale")) {
    std::optional<std::string> text = value("--scale");
    if (!text) {
      return false;
    }
    std::optional<double> scale = parseNumber(*text);
    if (!scale || *scale <= 0) {
      return fail("--scale needs a positive number, not '" + *text + "'");
    }
    c.scale = *scale;
  } else if (isOption(argument, "--units")) {
    std::optional<std::string> text = value("--units");
    if (!text) {
      return false;
    }
    if (*text == "mm") {
      c.units = Units::millimetres;
    } else if (*text == "inch") {
      c.units = Units::inches;
    } else {
      return fail("--units takes mm or inch, not '" + *text + "'");
    }
  } else if (isOption(argument, "--to")) {
    std::optional<std::string> text = value("--to");
    if (!text) {
      return false;
    }
    if (*text != "dat" && *text != "dxf") {
      return fail("--to takes dat or dxf, not '" + *text + "'");
    }
    c.to = *text == "dat" ? CommandLine::OutputKind::dat
                          : CommandLine::OutputKind::dxf;
  } else if (argument == "-o") {
    std::optional<std::string> text = value("-o");
    if (!text) {
      return false;
    }
    c.outputFolder = *text;
  } else if (isOption(argument, "--max-entities")) {
    std::optional<std::string> text = value("--max-entities");
    if (!text) {
      return false;
    }
    std::optional<long long> count = parseCount(*text);
    if (!count) {
      return fail("--max-entities needs a positive whole number, not '" +
                  *text + "'");
    }
    c.maxEntities = *count;
  } else if (isOption(argument, "--max-order-segments")) {
    std::optional<std::string> text = value("--max-order-segments");
    if (!text) {
      return false;
    }
    std::optional<long long> count = parseCount(*text);
    if (!count) {
      return fail("--max-order-segments needs a positive whole number, not '" +
                  *text + "'");
    }
    c.maxOrderSegments = *count;
    orderBoundGiven_ = true;
  } else if (argument == "--order" || argument == "--order=any-start") {
    c.order = true;
    c.anyStart = argument != "--order";
  } else if (argument.starts_with("--order=")) {
    return fail("--order takes no value but any-start, not '" +
                argument.substr(8) + "'");
  } else if (isOption(argument, "--join")) {
    std::optional<std::string> text = value("--join");
    if (!text) {
      return false;
    }
    std::optional<double> join = parseNumber(*text);
    if (!join || *join < 0) {
      return fail("--join needs a number of 0 or more, not '" + *text + "'");
    }
    c.join = *join;
    joinGiven_ = true;
  } else {
    return fail("unknown option '" + argument + "'");
  }
  return true;
}

ParseResult Parser::parse() {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (i_ = 0; i_ < arguments_.size() && !stop_; ++i_) {
    const std::string& argument = arguments_[i_];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (!option(argument)) {
      return {std::nullopt, error_};
    }
  }
  if (stop_) {
    return {commandLine_, {}};
  }
  return check(std::move(files));
}

ParseResult Parser::check(std::vector<std::string> files) {
  CommandLine& c = commandLine_;
  if (joinGiven_ && !c.order) {
    return {std::nullopt, "--join works only with --order"};
  }
  if (orderBoundGiven_ && !c.order) {
    return {std::nullopt, "--max-order-segments works only with --order"};
  }
  if (c.action == CommandLine::Action::listLayers) {
    if (files.size() != 1 || !c.outputFolder.empty()) {
      return {std::nullopt, "--list-layers takes one input and no output"};
    }
  } else if (!c.outputFolder.empty()) {
    if (files.empty()) {
      return {std::nullopt, "-o needs at least one input"};
    }
    for (const std::string& file : files) {
      if (file == "-") {
        return {std::nullopt, "with -o, the inputs must be files, not '-'"};
      }
    }
  } else if (files.size() != 2) {
    return {std::nullopt, "expected an input and an output file name"};
  } else {
    c.output = files.back();
    files.pop_back();
  }
  c.inputs = std::move(files);
  return {c, {}};
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).parse();
}

bool writesDat(const CommandLine& commandLine, const std::string& output) {
  switch (commandLine.to) {
    case CommandLine::OutputKind::dat:
      return true;
    case CommandLine::OutputKind::dxf:
      return false;
    case CommandLine::OutputKind::byName:
      break;
  }
  if (!commandLine.outputFolder.empty()) {
    return true;
  }
  return output.size() >= 4 &&
         foldedName(output.substr(output.size() - 4)) == ".DAT";
}

}  // namespace dxfprep
