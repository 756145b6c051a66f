#include "cli/option_table.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace dxfprep {
namespace {

// The help's column where what an option does begins.
constexpr std::size_t helpColumn = 21;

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

// "-q, --quiet", "--tolerance D": an option as the help shows it.
std::string shownName(const Option& option) {
  std::string shown = option.shortName ? option.shortName : "";
  if (option.longName) {
    shown += shown.empty() ? "" : ", ";
    shown += option.longName;
  }
  if (option.valueName) {
    shown += std::string(" ") + option.valueName;
  }
  return shown;
}

UsageProblem takeLayers(std::vector<std::string>& list, const std::string& name,
                        const std::string& text) {
  std::vector<std::string> names = layerNames(text);
  if (names.empty()) {
    return name + " needs layer names, separated by commas";
  }
  list.insert(list.end(), names.begin(), names.end());
  return {};
}

UsageProblem takePositiveNumber(double& field, const std::string& name,
                                const std::string& text) {
  std::optional<double> number = parseNumber(text);
  if (!number || *number <= 0) {
    return name + " needs a positive number, not '" + text + "'";
  }
  field = *number;
  return {};
}

// Every option, in the order --help lists them.
const Option options[] = {
    {"What is drawn", nullptr, "--all-layers", nullptr, OptionValue::none,
     "draw the layers that are off, frozen or not\n"
     "plotted (as Defpoints is), too (left out unless\n"
     "given; invisible entities stay left out)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.selection.allLayers = true;
       return {};
     }},
    {nullptr, nullptr, "--layers", "A,B", OptionValue::required,
     "draw only the linework on these layers",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takeLayers(parse.commandLine.prepare.selection.layers, "--layers",
                         *value);
     }},
    {nullptr, nullptr, "--exclude-layers", "A,B", OptionValue::required,
     "leave these layers out, with the blocks\n"
     "inserted on them (for both: names in any case,\n"
     "and one the drawing has no layer of is warned of)",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takeLayers(parse.commandLine.prepare.selection.excludedLayers,
                         "--exclude-layers", *value);
     }},
    {nullptr, nullptr, "--dimensions", nullptr, OptionValue::none,
     "draw dimensions (left out unless given, as are\n"
     "leaders, multileaders and tolerances)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.selection.dimensions = true;
       return {};
     }},
    {nullptr, nullptr, "--list-layers", nullptr, OptionValue::none,
     "write only a table of the layers: each one's state\n"
     "and, per entity kind, how many entities and how\n"
     "much linework it holds in model space",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.action = CommandLine::Action::listLayers;
       return {};
     }},

    {"Size and shape", nullptr, "--scale", "F", OptionValue::required,
     "multiply every coordinate by F",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takePositiveNumber(parse.commandLine.prepare.scale, "--scale",
                                 *value);
     }},
    {nullptr, nullptr, "--units", "mm|inch", OptionValue::required,
     "convert from the drawing's units ($INSUNITS) into\n"
     "millimetres or inches",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       if (*value == "mm") {
         parse.commandLine.prepare.units = Units::millimetres;
       } else if (*value == "inch") {
         parse.commandLine.prepare.units = Units::inches;
       } else {
         return "--units takes mm or inch, not '" + *value + "'";
       }
       return {};
     }},
    {nullptr, nullptr, "--mirror", "x|y", OptionValue::required,
     "make every x -x (x) or every y -y (y), about\n"
     "(0, 0), after --scale and --units; arcs keep\n"
     "their way round (given twice: both)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       PartPlacement& placement = parse.commandLine.prepare.placement;
       if (*value == "x") {
         placement.mirrorX = true;
       } else if (*value == "y") {
         placement.mirrorY = true;
       } else {
         return "--mirror takes x or y, not '" + *value + "'";
       }
       return {};
     }},
    {nullptr, nullptr, "--rotate", "DEG", OptionValue::required,
     "turn the part DEG degrees counter-clockwise about\n"
     "(0, 0), after --mirror",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<double> degrees = parseNumber(*value);
       if (!degrees) {
         return "--rotate needs a number of degrees, not '" + *value + "'";
       }
       parse.commandLine.prepare.placement.rotateDegrees = *degrees;
       return {};
     }},
    {nullptr, nullptr, "--origin", nullptr, OptionValue::refusedAfterEquals,
     "move the part, after --rotate, so that the lower\n"
     "left corner of its extents (arcs' bulges\n"
     "included) is at (0, 0)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       if (value) {
         return "--origin takes no value but centre, not '" + *value + "'";
       }
       parse.commandLine.origin = CommandLine::Origin::lowerLeft;
       return {};
     }},
    {nullptr, nullptr, "--origin=centre", nullptr, OptionValue::none,
     "the same, with the centre of its extents at (0, 0)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.origin = CommandLine::Origin::centre;
       return {};
     }},
    {nullptr, nullptr, "--tolerance", "D", OptionValue::required,
     "largest distance of an approximated curve from the\n"
     "true one, in the units of the output (default\n"
     "0.001)",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takePositiveNumber(parse.commandLine.prepare.tolerance,
                                 "--tolerance", *value);
     }},
    {nullptr, nullptr, "--max-entities", "N", OptionValue::required,
     "refuse a drawing whose output would hold more than\n"
     "N entities, each polyline vertex counted as one\n"
     "(default 10000000)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<long long> count = parseCount(*value);
       if (!count) {
         return "--max-entities needs a positive whole number, not '" + *value +
                "'";
       }
       parse.commandLine.prepare.maxEntities = *count;
       return {};
     }},
    {nullptr, nullptr, "--max-segments", "N", OptionValue::required,
     "refuse a curve whose approximation would need more\n"
     "than N segments (default 10000)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<long long> count = parseCount(*value);
       if (!count) {
         return "--max-segments needs a positive whole number, not '" + *value +
                "'";
       }
       parse.commandLine.prepare.maxSegments = *count;
       return {};
     }},
    {nullptr, nullptr, "--order", nullptr, OptionValue::refusedAfterEquals,
     "write the linework as contours (ends that meet are\n"
     "joined), each after the contours inside it, in an\n"
     "order that keeps the moves between them short",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       if (value) {
         return "--order takes no value but any-start, not '" + *value + "'";
       }
       parse.commandLine.order = true;
       parse.commandLine.ordering.anyStart = false;
       return {};
     }},
    {nullptr, nullptr, "--order=any-start", nullptr, OptionValue::none,
     "the same, and enter each closed polyline at its\n"
     "point nearest to where the last contour ended",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.order = true;
       parse.commandLine.ordering.anyStart = true;
       return {};
     }},
    {nullptr, nullptr, "--join", "D", OptionValue::required,
     "with --order, join ends up to D apart, in the\n"
     "units of the output (default 0.00001)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<double> join = parseNumber(*value);
       if (!join || *join < 0) {
         return "--join needs a number of 0 or more, not '" + *value + "'";
       }
       parse.commandLine.ordering.join = *join;
       parse.joinGiven = true;
       return {};
     }},

    {"Outputs", "-o", nullptr, "FOLDER", OptionValue::required,
     "write FOLDER/NAME.dat for each INPUT NAME.dxf",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       parse.commandLine.outputFolder = *value;
       return {};
     }},
    {nullptr, nullptr, "--to", "dat|dxf", OptionValue::required,
     "write the DAT file or the prepared drawing,\n"
     "whatever the output's name (with -o: dat unless\n"
     "--to dxf)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       if (*value != "dat" && *value != "dxf") {
         return "--to takes dat or dxf, not '" + *value + "'";
       }
       parse.commandLine.to = *value == "dat" ? CommandLine::OutputKind::dat
                                              : CommandLine::OutputKind::dxf;
       return {};
     }},
    {nullptr, nullptr, "--strict", nullptr, OptionValue::none,
     "end with status 3, writing nothing, when a drawing\n"
     "has no linework to convert",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.strict = true;
       return {};
     }},
    {nullptr, "-q", "--quiet", nullptr, OptionValue::none,
     "do not report what became of the entities",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.quiet = true;
       return {};
     }},
    {nullptr, "-h", "--help", nullptr, OptionValue::none,
     "show this help and exit",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.action = CommandLine::Action::help;
       parse.stop = true;
       return {};
     }},
    {nullptr, nullptr, "--version", nullptr, OptionValue::none,
     "show the version and exit",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.action = CommandLine::Action::version;
       parse.stop = true;
       return {};
     }},
};

}  // namespace

const Option* findOption(const std::string& argument,
                         std::optional<std::string>& attached) {
  for (const Option& option : options) {
    if ((option.shortName && argument == option.shortName) ||
        (option.longName && argument == option.longName)) {
      return &option;
    }
  }
  for (const Option& option : options) {
    if (option.value == OptionValue::none || !option.longName) {
      continue;
    }
    std::string prefix = std::string(option.longName) + "=";
    if (argument.starts_with(prefix)) {
      attached = argument.substr(prefix.size());
      return &option;
    }
  }
  return nullptr;
}

std::string optionsHelp() {
  std::string text;
  for (const Option& option : options) {
    if (option.section) {
      text += std::string("\n") + option.section + ":\n";
    }
    std::string line = "  " + shownName(option);
    // A name too long for the column is followed by two blanks.
    line.append(line.size() + 2 <= helpColumn ? helpColumn - line.size() : 2,
                ' ');
    const char* help = option.help;
    for (;;) {
      const char* end = std::strchr(help, '\n');
      line.append(help, end ? end : help + std::strlen(help));
      text += line + "\n";
      if (!end) {
        break;
      }
      help = end + 1;
      line = std::string(helpColumn, ' ');
    }
  }
  return text;
}

}  // namespace dxfprep
