/*
 * Turns the arguments into an Options or an error text, reading them once from left to right.
 * Options set their fields as they are met, so where two set the same field, as --arrows and
 * --no-arrows do, the later one wins. The other arguments are gathered as names and counted only
 * after the loop. An argument that cannot be used ends the reading at once, with options left
 * empty. No file is opened here: a name is only stored.
 */
#include "options.h"

#include <charconv>
#include <cmath>

// A const at namespace scope is private to its file unless it was declared extern before, as
// options.h does; main.cpp prints this text.
const char* const helpText =
    "Usage: dat2svg [OPTIONS] PART.dat [OUT.svg]\n"
    "Draws the L, A and C records of a DAT file as an SVG picture with the\n"
    "Y axis up: lines black, arcs blue with a red arrowhead at the start of\n"
    "each that is long enough to carry one, pointing the way it runs,\n"
    "circles green. Each element shows its record as a tooltip. Open ends\n"
    "are ringed in orange and records drawn twice are magenta. PART.dat -\n"
    "reads standard input; without OUT.svg, or with -, the picture goes to\n"
    "standard output.\n"
    "\n"
    "A summary goes to standard error: the count of each kind, the extents,\n"
    "the length to cut, the open ends (ends that no other end meets within\n"
    "0.00001 in x and y), the gaps (an open end closer than the gap to the\n"
    "end of another record), the records drawn twice (the same geometry\n"
    "either way round), the records of zero length, and a kind's numbering\n"
    "that wraps (more than 32767 records).\n"
    "\n"
    "  --check      also list each finding with its line and record, and\n"
    "               end with status 4 when there is any\n"
    "  --gap D      the distance under which two ends make a gap\n"
    "               (default 0.01)\n"
    "  --no-arrows  draw no arrowheads\n"
    "  --arrows     an arrowhead on every arc, however short\n"
    "  --moves      draw the moves between the records as thin dashed grey\n"
    "               lines, from each record's end to the next one's start\n"
    "               in the order of the file; a circle starts and ends at\n"
    "               its rightmost point (cx + r, cy)\n"
    "  --leads      count the free ends of leads as lead ends, not open\n"
    "               ends: the free end of a record right before a closed\n"
    "               run of records that ends at its start, or right after\n"
    "               one that starts at its end\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 usage error; 2 a file cannot be read or\n"
    "written; 3 some lines are not records (each is reported on standard\n"
    "error and left out of the picture); 4 with --check, every line is a\n"
    "record but the check found something.\n";

namespace {

std::optional<double> parseGap(std::string_view text) {
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "5mm" stops at the m and is refused. from_chars takes "inf"
  // and "nan" as well, which isfinite keeps out; 0 passes.
  if (text.empty() || error != std::errc() ||
      end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments) {
  Options options;
  std::vector<std::string_view> names;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // A lone "-" is shorter than 2 and so counts as a name, which is how standard input or output
    // is given. After "--" even "--check" is a name.
    if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
      names.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      options.action = Options::Action::help;
      // Returned before the names are counted, so --help works without a DAT file; an unknown
      // option ahead of it is still refused first.
      return {options, {}};
    } else if (argument == "--version") {
      options.action = Options::Action::version;
      return {options, {}};
    } else if (argument == "--check") {
      options.check = true;
    } else if (argument == "--arrows") {
      options.arrows = ArrowRule::every;
    } else if (argument == "--no-arrows") {
      options.arrows = ArrowRule::none;
    } else if (argument == "--moves") {
      options.moves = true;
    } else if (argument == "--leads") {
      options.leads = true;
    } else if (argument == "--gap" || argument.starts_with("--gap=")) {
      std::string_view value;
      // The bare option has 5 characters, so a longer one here carries the equals sign:
      // "--gap=0.5" leaves "0.5", and "--gap=" leaves nothing, which parseGap refuses.
      if (argument.size() > 5) {
        value = argument.substr(6);
      } else if (i + 1 < arguments.size()) {
        // Stepping i keeps the value from being read again as a name. It is taken whatever it
        // looks like: "--gap --check" fails, as "--check" is no distance.
        value = arguments[++i];
      } else {
        return {std::nullopt, "--gap needs a distance"};
      }
      std::optional<double> gap = parseGap(value);
      if (!gap) {
        return {std::nullopt, "--gap needs a distance of 0 or more, not '" +
                                  std::string(value) + "'"};
      }
      options.gap = *gap;
    } else {
      return {std::nullopt, "unknown option " + std::string(argument)};
    }
  }
  if (names.empty() || names.size() > 2) {
    return {std::nullopt,
            names.empty() ? "no DAT file given" : "too many arguments"};
  }
  options.input = names[0];
  if (names.size() == 2) {
    options.output = names[1];
  }
  return {options, {}};
}
