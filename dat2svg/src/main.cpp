// dat2svg: draws the records of a DAT file as an SVG picture and checks
// them, so that a person can see what the machine will get before it
// gets it.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "check_and_draw.h"
#include "check_report.h"
#include "companion_output/output_file.h"
#include "companion_output/progress_line.h"
#include "dat_input.h"
#include "exit_status.h"
#include "messages.h"
#include "options.h"

namespace {

int usageError(const std::string& problem) {
  std::cerr << "dat2svg: " << problem << "\n"
            << "Usage: dat2svg [OPTIONS] PART.dat [OUT.svg] "
               "(see dat2svg --help)\n";
  return exitUsageError;
}

std::string titleOf(const Options& options, const DatInput& input) {
  if (options.input == "-") {
    return input.name();
  }
  std::size_t slash = options.input.find_last_of('/');
  return slash == std::string::npos ? options.input
                                    : options.input.substr(slash + 1);
}

// The output is opened before the long readings, so that a name that
// cannot be written is refused at once. Until commit nothing reaches its
// name; any failure before then leaves what was there as it was.
int draw(const Options& options) {
  Messages messages;
  DatInput input;
  CheckFindings findings;
  try {
    input.open(options.input);
    companion::OutputFile output(options.output,
                                 companion::identityOf(input.descriptor()));
    companion::ProgressLine progress("dat2svg: " + input.name(),
                                     input.descriptor(), output.descriptor());
    checkAndDraw(input, options, titleOf(options, input), output.stream(),
                 messages, findings);
    // The timer stops before the picture is made durable and renamed.
    progress.stop();
    output.commit();
  } catch (const ReadError& error) {
    messages.line({error.what()});
    return exitFileError;
  } catch (const companion::OutputError& error) {
    messages.line({error.what()});
    return exitFileError;
  }
  reportSummary(messages, input.name(), findings, options.gap, options.moves,
                options.leads);
  if (findings.badLines > 0) {
    return exitBadLines;
  }
  return options.check && findings.anyFound() ? exitFound : exitDone;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  ParsedOptions parsed = parseOptions(arguments);
  if (!parsed.options) {
    return usageError(parsed.error);
  }
  switch (parsed.options->action) {
    case Options::Action::help:
      std::cout << helpText;
      return exitDone;
    case Options::Action::version:
      std::cout << "dat2svg " << DAT2SVG_VERSION << '\n';
      return exitDone;
    case Options::Action::draw:
      break;
  }
  return draw(*parsed.options);
}
