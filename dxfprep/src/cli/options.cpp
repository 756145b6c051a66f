/*
 * Turns the arguments into a CommandLine in two steps. The parser walks them once, letting each
 * option's table entry change the shared ParseState and gathering the rest as file names; check()
 * then judges what depends on the whole line. The first problem found ends the parse and comes
 * back as a message without a command line. The help text is put together here too, around the
 * part made from the option table, and writesDat() tells from a parsed command line what an output
 * will hold.
 */
#include "cli/options.h"

#include "base/folded_name.h"
#include "cli/option_table.h"

namespace dxfprep {
namespace {

const char* const helpHead =
    "Usage: dxfprep [OPTIONS] INPUT.dxf OUTPUT.dxf\n"
    "       dxfprep [OPTIONS] INPUT.dxf OUTPUT.dat\n"
    "       dxfprep [OPTIONS] -o FOLDER INPUT.dxf...\n"
    "       dxfprep [OPTIONS] --list-layers INPUT.dxf\n"
    "Rewrite a DXF drawing, ASCII or binary, as a plain R12 drawing of\n"
    "LINE, ARC, CIRCLE and POLYLINE entities that dxf2dat converts\n"
    "faithfully, or convert it into the DAT file at once (an output name\n"
    "ending in .dat).\n"
    "An ARC of a full turn (end angle = start angle, modulo 360) becomes a\n"
    "CIRCLE, a C record.\n"
    "'-' as INPUT is standard input, as OUTPUT standard output.\n";

// The limits and exit statuses are written out as plain text, so a change to them in the code must
// be made here too.
const char* const helpTail =
    "\n"
    "The report on standard error says, per entity kind, how many entities\n"
    "were copied (written as they were), converted (the same geometry\n"
    "written another way: placed, turned into world coordinates, its arcs\n"
    "mirrored or made straight), exploded (a block reference or dimension\n"
    "drawn as the entities of its block), approximated (an ellipse, spline\n"
    "or curve seen askew replaced by arcs and lines within the tolerance)\n"
    "and left out, and why; then the drawing's units and where they come\n"
    "from ($INSUNITS, --from-units, a guess), with the factor the\n"
    "coordinates were multiplied by where --units or --scale changed\n"
    "them; then the records the DAT file gets (or, of a prepared drawing,\n"
    "dxf2dat will make), and the extents of what the machine gets: its\n"
    "size and its lower left and upper right corners, arcs' bulges\n"
    "included (in mm or inch with --units). Where a kind's records pass\n"
    "32767, a warning says that their numbers wrap on the machine. Where\n"
    "all the linework spans more than 100 times what the central 98 % of\n"
    "its pieces do, a warning names the pieces farthest out: kind, layer\n"
    "and line.\n"
    "\n"
    "Exit status: 0 on success, 1 on a usage error, 2 when a file cannot be\n"
    "read or written or the input is not a usable DXF drawing (with\n"
    "-o: when any drawing failed), 3 with --strict when nothing was left to\n"
    "convert or the units would be guessed.\n";

// Good for one parse() only, since parse_ keeps what the options have set.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments)
      : arguments_(arguments) {}
  ParseResult parse();

 private:
  // Takes the option `argument`, with its value; the usage error, or nothing.
  UsageProblem option(const std::string& argument);
  ParseResult check(std::vector<std::string> files);

  // A reference: the arguments must outlive the parser.
  const std::vector<std::string>& arguments_;
  // A member, so that option() can step over a value it takes: with "-o out a.dxf" it moves from 0
  // to 1, and the loop goes on at 2.
  size_t i_ = 0;
  ParseState parse_;
};

UsageProblem Parser::option(const std::string& argument) {
  std::optional<std::string> value;
  const Option* option = findOption(argument, value);
  if (!option) {
    return "unknown option '" + argument + "'";
  }
  // The next argument is taken whatever it looks like, even if it begins with '-'.
  if (option->value == OptionValue::required && !value) {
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
  // A usage error before --help is still reported; one after it is never reached.
  for (i_ = 0; i_ < arguments_.size() && !parse_.stop; ++i_) {
    const std::string& argument = arguments_[i_];
    // A lone "-" is too short to be an option and counts as a file name, as does everything after
    // "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (UsageProblem problem = option(argument)) {
      return {std::nullopt, *problem};
    }
  }
  // Skips check(), which would refuse --help for want of two file names.
  if (parse_.stop) {
    return {parse_.commandLine, {}};
  }
  return check(std::move(files));
}

ParseResult Parser::check(std::vector<std::string> files) {
  CommandLine& c = parse_.commandLine;
  // Tested after the loop because --order may follow the options that need it.
  if (parse_.joinGiven && !c.order) {
    return {std::nullopt, "--join works only with --order"};
  }
  if (parse_.orderBoundGiven && !c.order) {
    return {std::nullopt, "--max-order-segments works only with --order"};
  }
  if (parse_.contourOptionGiven && !c.order) {
    return {std::nullopt, std::string(parse_.contourOptionGiven) +
                              " works only with --order"};
  }
  // A length or radius of 0 counts as not given.
  const LeadOptions& leads = c.ordering.leads;
  if (leads.inLength > 0 && leads.inRadius > 0) {
    return {std::nullopt, "--lead-in and --lead-in-arc cannot both be given"};
  }
  if (leads.outLength > 0 && leads.outRadius > 0) {
    return {std::nullopt, "--lead-out and --lead-out-arc cannot both be given"};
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
    // The last name is the output: "a.dxf b.dat" leaves a.dxf as the one input.
    c.output = files.back();
    files.pop_back();
  }
  c.inputs = std::move(files);
  return {c, {}};
}

}  // namespace

const std::string& helpText() {
  // Built on the first call; the std::string in the middle is what lets + join the two plain
  // pointers.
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
  // The size test keeps the subtraction from wrapping on short names such as "-", which therefore
  // gets a drawing unless --to says otherwise.
  return output.size() >= 4 &&
         foldedName(output.substr(output.size() - 4)) == ".DAT";
}

}  // namespace dxfprep
