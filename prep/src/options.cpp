/*
 * Turns the arguments after the program name into a CommandLine or a single usage message.
 * parseCommandLine walks them once from left to right; --tolerance and --max-entities are
 * recognised by isOption and get their text from optionValue, while --join does both steps inline.
 * The parse helpers return nullopt for text they refuse, and the caller words the message. Rules
 * that span several arguments, such as the number of file names, are checked after the loop, so
 * options and names may be mixed in any order.
 */
#include "options.h"

#include <charconv>
#include <cmath>

namespace dxfprep {

// The defaults quoted here are typed by hand and must stay equal to the initialisers in
// CommandLine, such as 0.00001 here for the 1e-5 of join.
const char* const kUsage =
    "Usage: dxfprep [OPTIONS] INPUT.dxf OUTPUT.dxf\n"
    "Rewrite an ASCII DXF drawing as a plain R12 drawing of LINE, ARC,\n"
    "CIRCLE and POLYLINE entities that dxf2dat converts faithfully.\n"
    "'-' as INPUT is standard input, as OUTPUT standard output.\n"
    "\n"
    "  --tolerance D      largest distance of an approximated curve from the\n"
    "                     true one, in drawing units (default 0.001)\n"
    "  --max-entities N   refuse a drawing whose output would hold more than\n"
    "                     N entities, each polyline vertex counted as one\n"
    "                     (default 10000000)\n"
    "  --order            write the linework as contours (ends that meet are\n"
    "                     joined), each after the contours inside it, in an\n"
    "                     order that keeps the moves between them short\n"
    "  --order=any-start  the same, and enter each closed polyline at its\n"
    "                     point nearest to where the last contour ended\n"
    "  --join D           with --order, join ends up to D apart, in drawing\n"
    "                     units (default 0.00001)\n"
    "  --quiet            do not report what became of the entities\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 on a usage error, 2 when a file cannot be\n"
    "read or written or the input is not a usable ASCII DXF drawing.\n";

namespace {

// Returns nullopt unless the whole text is one finite number above 0. from_chars skips no blanks
// and takes no leading '+', so " 1" and "+1" are refused too.
std::optional<double> parseTolerance(const std::string& text) {
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The comparison with the end refuses trailing text: "0.5mm" parses as 0.5 but stops at the 'm'.
  // isfinite is needed because from_chars also accepts "inf" and "nan".
  if (ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value <= 0) {
    return std::nullopt;
  }
  return value;
}

std::optional<long long> parseCount(const std::string& text) {
  long long value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for long long sets ec, so it is refused rather than cut down; "1e6" stops
  // at the 'e' and is refused as well.
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0)
    return std::nullopt;
  return value;
}

// The value of an option given as "--name=value" or as "--name value".
bool optionValue(const std::vector<std::string>& arguments, size_t& i,
                 const std::string& name, std::string& value) {
  const std::string& argument = arguments[i];
  // The caller has already matched the name with isOption, so a longer argument must have '='
  // right after it. "--tolerance=0.01" gives "0.01", and "--tolerance=" gives an empty value that
  // the parse helper then refuses.
  if (argument.size() > name.size()) {
    value = argument.substr(name.size() + 1);
    return true;
  }
  if (i + 1 < arguments.size()) {
    // Advancing the caller's index keeps its loop from reading the value as an argument of its
    // own. The next argument is taken whatever it looks like, so "--tolerance --quiet" is reported
    // as a bad number.
    value = arguments[++i];
    return true;
  }
  return false;
}

bool isOption(const std::string& argument, const std::string& name) {
  // Requiring the '=' keeps longer names apart: "--tolerances" does not match "--tolerance" and
  // ends up as an unknown option.
  return argument == name || argument.starts_with(name + "=");
}

// Differs from parseTolerance only in accepting 0.
std::optional<double> parseJoin(const std::string& text) {
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  std::vector<std::string> files;
  bool optionsEnded = false;
  bool joinGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is shorter than two characters and so counts as a file name, which lets it stand
    // for a standard stream. After "--" a name may begin with '-'.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      commandLine.action = CommandLine::Action::kHelp;
      // Returning at once means that later arguments are not checked and no file names are needed;
      // an error further left has already been reported.
      return {commandLine, {}};
    } else if (argument == "--version") {
      commandLine.action = CommandLine::Action::kVersion;
      return {commandLine, {}};
    } else if (argument == "--quiet" || argument == "-q") {
      commandLine.quiet = true;
    } else if (isOption(argument, "--tolerance")) {
      std::string value;
      if (!optionValue(arguments, i, "--tolerance", value))
        return {std::nullopt, "--tolerance needs a value"};
      std::optional<double> tolerance = parseTolerance(value);
      if (!tolerance) {
        return {std::nullopt,
                "--tolerance needs a positive number, not '" + value + "'"};
      }
      commandLine.tolerance = *tolerance;
    } else if (isOption(argument, "--max-entities")) {
      std::string value;
      if (!optionValue(arguments, i, "--max-entities", value))
        return {std::nullopt, "--max-entities needs a value"};
      std::optional<long long> count = parseCount(value);
      if (!count) {
        return {std::nullopt,
                "--max-entities needs a positive whole number, not '" + value +
                    "'"};
      }
      commandLine.maxEntities = *count;
    } else if (argument == "--order" || argument == "--order=any-start") {
      commandLine.order = true;
      // The last form given wins: "--order=any-start --order" leaves anyStart false.
      commandLine.anyStart = argument != "--order";
    } else if (argument.starts_with("--order=")) {
      return {std::nullopt, "--order takes no value but any-start, not '" +
                                argument.substr(8) + "'"};
    } else if (argument == "--join" || argument.starts_with("--join=")) {
      std::string value;
      if (argument.size() > 6) {
        value = argument.substr(7);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return {std::nullopt, "--join needs a value"};
      }
      std::optional<double> join = parseJoin(value);
      if (!join) {
        return {std::nullopt,
                "--join needs a number of 0 or more, not '" + value + "'"};
      }
      commandLine.join = *join;
      // join has a default, so its value cannot show whether the option was given; this flag can.
      joinGiven = true;
    } else {
      return {std::nullopt, "unknown option '" + argument + "'"};
    }
  }
  // Tested after the loop so that --join may come before --order.
  if (joinGiven && !commandLine.order)
    return {std::nullopt, "--join works only with --order"};
  if (files.size() != 2) {
    return {std::nullopt, "expected an input and an output file name"};
  }
  commandLine.input = files[0];
  commandLine.output = files[1];
  return {commandLine, {}};
}

}  // namespace dxfprep
