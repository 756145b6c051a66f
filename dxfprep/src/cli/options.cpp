#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/folded_name.h"

namespace dxfprep {
namespace {

const char* const helpHead =
    "Usage: dxfprep [OPTIONS] INPUT.dxf OUTPUT.dxf\n"
    "       dxfprep [OPTIONS] INPUT.dxf OUTPUT.dat\n"
    "       dxfprep [OPTIONS] -o FOLDER INPUT.dxf...\n"
    "       dxfprep [OPTIONS] --list-layers INPUT.dxf\n"
    "Rewrite an ASCII DXF drawing as a plain R12 drawing of LINE, ARC,\n"
    "CIRCLE and POLYLINE entities that dxf2dat converts faithfully, or\n"
    "convert it into the DAT file at once (an output name ending in .dat).\n"
    "'-' as INPUT is standard input, as OUTPUT standard output.\n";

const char* const helpTail =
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

// The command line as the options build it.
struct Parse {
  CommandLine commandLine;
  bool joinGiven = false;
  bool stop = false;  // --help or --version: nothing after it is read
};

// A usage error, or nothing.
using Problem = std::optional<std::string>;

// What an option takes: nothing; a value, after '=' or as the next
// argument; or a value only after '=', which it then refuses.
enum class Value { none, required, refusedAfterEquals };

struct Option {
  const char* section;    // the heading of the help's part it begins, or null
  const char* shortName;  // "-q", or null
  const char* longName;   // "--quiet", or null
  const char* valueName;  // the value as the help shows it, or null
  Value value;
  const char* help;  // its lines, after the name as the help shows it
  // Takes the option into the command line; the value is missing for an
  // option that takes none.
  Problem (*take)(Parse& parse, const std::optional<std::string>& value);
};

Problem takeLayers(std::vector<std::string>& list, const std::string& name,
                   const std::string& text) {
  std::vector<std::string> names = layerNames(text);
  if (names.empty()) {
    return name + " needs layer names, separated by commas";
  }
  list.insert(list.end(), names.begin(), names.end());
  return {};
}

// Every option, in the order --help lists them.
const Option options[] = {
    {"What is drawn", nullptr, "--all-layers", nullptr, Value::none,
     "draw the layers that are off or frozen, and\n"
     "Defpoints, too (left out unless given)",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.prepare.selection.allLayers = true;
       return {};
     }},
    {nullptr, nullptr, "--layers", "A,B", Value::required,
     "draw only the linework on these layers",
     [](Parse& parse, const std::optional<std::string>& value) {
       return takeLayers(parse.commandLine.prepare.selection.layers, "--layers",
                         *value);
     }},
    {nullptr, nullptr, "--exclude-layers", "A,B", Value::required,
     "leave these layers out, with the blocks\n"
     "inserted on them (names in any case)",
     [](Parse& parse, const std::optional<std::string>& value) {
       return takeLayers(parse.commandLine.prepare.selection.excludedLayers,
                         "--exclude-layers", *value);
     }},
    {nullptr, nullptr, "--dimensions", nullptr, Value::none,
     "draw dimensions (left out unless given, as are\n"
     "leaders, multileaders and tolerances)",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.prepare.selection.dimensions = true;
       return {};
     }},
    {nullptr, nullptr, "--list-layers", nullptr, Value::none,
     "write only a table of the layers: each one's state\n"
     "and, per entity kind, how many entities and how\n"
     "much linework it holds in model space",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.action = CommandLine::Action::listLayers;
       return {};
     }},

    {"Size and shape", nullptr, "--scale", "F", Value::required,
     "multiply every coordinate by F",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       std::optional<double> scale = parseNumber(*value);
       if (!scale || *scale <= 0) {
         return "--scale needs a positive number, not '" + *value + "'";
       }
       parse.commandLine.prepare.scale = *scale;
       return {};
     }},
    {nullptr, nullptr, "--units", "mm|inch", Value::required,
     "convert from the drawing's units ($INSUNITS) into\n"
     "millimetres or inches",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       if (*value == "mm") {
         parse.commandLine.prepare.units = Units::millimetres;
       } else if (*value == "inch") {
         parse.commandLine.prepare.units = Units::inches;
       } else {
         return "--units takes mm or inch, not '" + *value + "'";
       }
       return {};
     }},
    {nullptr, nullptr, "--tolerance", "D", Value::required,
     "largest distance of an approximated curve from the\n"
     "true one, in the units of the output (default\n"
     "0.001)",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       std::optional<double> tolerance = parseNumber(*value);
       if (!tolerance || *tolerance <= 0) {
         return "--tolerance needs a positive number, not '" + *value + "'";
       }
       parse.commandLine.prepare.tolerance = *tolerance;
       return {};
     }},
    {nullptr, nullptr, "--max-entities", "N", Value::required,
     "refuse a drawing whose output would hold more than\n"
     "N entities, each polyline vertex counted as one\n"
     "(default 10000000)",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       std::optional<long long> count = parseCount(*value);
       if (!count) {
         return "--max-entities needs a positive whole number, not '" + *value +
                "'";
       }
       parse.commandLine.prepare.maxEntities = *count;
       return {};
     }},
    {nullptr, nullptr, "--order", nullptr, Value::refusedAfterEquals,
     "write the linework as contours (ends that meet are\n"
     "joined), each after the contours inside it, in an\n"
     "order that keeps the moves between them short",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       if (value) {
         return "--order takes no value but any-start, not '" + *value + "'";
       }
       parse.commandLine.order = true;
       parse.commandLine.ordering.anyStart = false;
       return {};
     }},
    {nullptr, nullptr, "--order=any-start", nullptr, Value::none,
     "the same, and enter each closed polyline at its\n"
     "point nearest to where the last contour ended",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.order = true;
       parse.commandLine.ordering.anyStart = true;
       return {};
     }},
    {nullptr, nullptr, "--join", "D", Value::required,
     "with --order, join ends up to D apart, in the\n"
     "units of the output (default 0.00001)",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       std::optional<double> join = parseNumber(*value);
       if (!join || *join < 0) {
         return "--join needs a number of 0 or more, not '" + *value + "'";
       }
       parse.commandLine.ordering.join = *join;
       parse.joinGiven = true;
       return {};
     }},

    {"Outputs", "-o", nullptr, "FOLDER", Value::required,
     "write FOLDER/NAME.dat for each INPUT NAME.dxf",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       parse.commandLine.outputFolder = *value;
       return {};
     }},
    {nullptr, nullptr, "--to", "dat|dxf", Value::required,
     "write the DAT file or the prepared drawing,\n"
     "whatever the output's name (with -o: dat unless\n"
     "--to dxf)",
     [](Parse& parse, const std::optional<std::string>& value) -> Problem {
       if (*value != "dat" && *value != "dxf") {
         return "--to takes dat or dxf, not '" + *value + "'";
       }
       parse.commandLine.to = *value == "dat" ? CommandLine::OutputKind::dat
                                              : CommandLine::OutputKind::dxf;
       return {};
     }},
    {nullptr, nullptr, "--strict", nullptr, Value::none,
     "end with status 3, writing nothing, when a drawing\n"
     "has no linework to convert",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.strict = true;
       return {};
     }},
    {nullptr, "-q", "--quiet", nullptr, Value::none,
     "do not report what became of the entities",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.quiet = true;
       return {};
     }},
    {nullptr, "-h", "--help", nullptr, Value::none, "show this help and exit",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.action = CommandLine::Action::help;
       parse.stop = true;
       return {};
     }},
    {nullptr, nullptr, "--version", nullptr, Value::none,
     "show the version and exit",
     [](Parse& parse, const std::optional<std::string>&) -> Problem {
       parse.commandLine.action = CommandLine::Action::version;
       parse.stop = true;
       return {};
     }},
};

// The option that `argument` names exactly; else the one that takes a value
// and whose long name comes before '=' in it, with what follows in
// `attached`. Null for an unknown option.
const Option* findOption(const std::string& argument,
                         std::optional<std::string>& attached) {
  for (const Option& option : options) {
    if ((option.shortName && argument == option.shortName) ||
        (option.longName && argument == option.longName)) {
      return &option;
    }
  }
  for (const Option& option : options) {
    if (option.value == Value::none || !option.longName) {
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

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments)
      : arguments_(arguments) {}
  ParseResult parse();

 private:
  // Takes the option `argument`, with its value; the usage error, or nothing.
  Problem option(const std::string& argument);
  ParseResult check(std::vector<std::string> files);

  const std::vector<std::string>& arguments_;
  size_t i_ = 0;
  Parse parse_;
};

Problem Parser::option(const std::string& argument) {
  std::optional<std::string> value;
  const Option* option = findOption(argument, value);
  if (!option) {
    return "unknown option '" + argument + "'";
  }
  if (option->value == Value::required && !value) {
    if (i_ + 1 >= arguments_.size()) {
      return argument + " needs a value";
    }
    value = arguments_[++i_];
  }
  return option->take(parse_, value);
}

ParseResult Parser::parse() {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (i_ = 0; i_ < arguments_.size() && !parse_.stop; ++i_) {
    const std::string& argument = arguments_[i_];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (Problem problem = option(argument)) {
      return {std::nullopt, *problem};
    }
  }
  if (parse_.stop) {
    return {parse_.commandLine, {}};
  }
  return check(std::move(files));
}

ParseResult Parser::check(std::vector<std::string> files) {
  CommandLine& c = parse_.commandLine;
  if (parse_.joinGiven && !c.order) {
    return {std::nullopt, "--join works only with --order"};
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

const std::string& helpText() {
  static const std::string text = helpHead + optionsHelp() + helpTail;
  return text;
}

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
