/*
 * Turns the command line into a run over one or several drawings and its outcome into an exit
 * status. runCommandLine parses the arguments, answers help and version itself, and hands the rest
 * to listLayers, runBatch or runOne. Both of the latter pass each drawing to prepareOne and read
 * the DrawingOutcome it returns: statusOf maps its kind to a status, and printWarnings reports
 * what did not stop the drawing. Messages go to std::cerr, while help and version text go to
 * std::cout.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/counts_in_words.h"
#include "base/dxf_error.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/program_name.h"
#include "cli/run_drawing.h"
#include "companion_output/output_file.h"
#include "dxf/input_file.h"

namespace {

using dxfprep::program;

using dxfprep::exitFileError;
using dxfprep::exitStrictRefused;
using dxfprep::exitSuccess;
using dxfprep::exitUsageError;

// Both kinds of refusal share one status, so a caller that must tell them apart needs
// outcome.kind.
int statusOf(const dxfprep::DrawingOutcome& outcome) {
  switch (outcome.kind) {
    case dxfprep::DrawingOutcome::Kind::written:
      return exitSuccess;
    case dxfprep::DrawingOutcome::Kind::failed:
      return exitFileError;
    case dxfprep::DrawingOutcome::Kind::nothingRefused:
    case dxfprep::DrawingOutcome::Kind::unitsRefused:
      return exitStrictRefused;
  }
  // Reached only by a value outside the enumerators, which then counts as a failure rather than a
  // success.
  return exitFileError;
}

// `place` is empty, or the drawing's place among several: "2/5 ". Every
// warning names its drawing, a single one too: in a loop over drawings
// the name is all that tells them apart.
void printWarnings(const dxfprep::DrawingOutcome& outcome,
                   const std::string& place, const std::string& input) {
  for (const std::string& warning : outcome.warnings) {
    std::cerr << program << ": " << place << dxfprep::inputDisplayName(input)
              << ": warning: " << warning << '\n';
  }
  if (outcome.nothingToConvert) {
    std::cerr << program << ": " << place << dxfprep::inputDisplayName(input)
              << ": " << dxfprep::nothingToConvert << '\n';
  }
}

int runOne(const dxfprep::CommandLine& commandLine) {
  dxfprep::DrawingOutcome outcome = dxfprep::prepareOne(
      commandLine, commandLine.inputs.front(), commandLine.output,
      commandLine.quiet ? nullptr : &std::cerr, {});
  // A nothingRefused outcome is let through here: its message comes from printWarnings, and
  // statusOf still returns the refusal status.
  if (outcome.kind == dxfprep::DrawingOutcome::Kind::failed ||
      outcome.kind == dxfprep::DrawingOutcome::Kind::unitsRefused) {
    std::cerr << program << ": " << outcome.error << '\n';
    return statusOf(outcome);
  }
  printWarnings(outcome, "", commandLine.inputs.front());
  return statusOf(outcome);
}

// FOLDER/NAME.dat (or .dxf) for the input NAME.dxf.
std::string outputInFolder(const dxfprep::CommandLine& commandLine,
                           const std::string& input) {
  // The folder must not be empty, because back() needs a character to read; runCommandLine calls
  // runBatch only with a folder set.
  std::string folder = commandLine.outputFolder;
  if (folder.back() != '/') {
    folder += '/';
  }
  bool dat = commandLine.to != dxfprep::CommandLine::OutputKind::dxf;
  // stem() drops the directories and only the last extension: a/plan.v2.dxf gives plan.v2, and
  // a/plan.dxf and b/plan.dxf both give plan, the clash runBatch looks for.
  return folder + std::filesystem::path(input).stem().string() +
         (dat ? ".dat" : ".dxf");
}

// Several drawings, each into the folder: one line per drawing as it is
// done, and a summary. A drawing that fails does not stop the others.
int runBatch(const dxfprep::CommandLine& commandLine) {
  const std::vector<std::string>& inputs = commandLine.inputs;
  struct stat folder;
  bool found = stat(commandLine.outputFolder.c_str(), &folder) == 0;
  if (!found || !S_ISDIR(folder.st_mode)) {
    // errno is meaningful only where stat failed, and is read before any other call could change
    // it.
    std::string reason = found ? "not a folder" : std::strerror(errno);
    std::cerr << program << ": cannot write in folder '"
              << commandLine.outputFolder << "': " << reason << '\n';
    return exitFileError;
  }
  std::vector<std::string> outputs;
  // Maps each output name to the input that claimed it. All names are checked before the first
  // drawing is prepared, so a clash ends the run with nothing converted.
  std::map<std::string, std::string> inputOf;
  for (const std::string& input : inputs) {
    std::string output = outputInFolder(commandLine, input);
    // emplace leaves an existing entry alone, so on a clash `earlier` still holds the first input.
    // The same input given twice clashes too.
    auto [earlier, fresh] = inputOf.emplace(output, input);
    if (!fresh) {
      std::cerr << program << ": '" << earlier->second << "' and '" << input
                << "' would both be written to '" << output << "'\n";
      return exitUsageError;
    }
    outputs.push_back(output);
  }
  std::vector<companion::FileIdentity> identities;
  // Collected before any output is written, so every drawing gets the same list. An input without
  // an identity is left out here but still has its turn in the loop below.
  for (const std::string& input : inputs) {
    if (std::optional<companion::FileIdentity> identity =
            companion::identityOfPath(input)) {
      identities.push_back(*identity);
    }
  }
  long written = 0, failed = 0, refused = 0, unitsRefused = 0;
  int status = exitSuccess;
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::string place =
        std::to_string(i + 1) + "/" + std::to_string(inputs.size()) + " ";
    // The null stream is passed whether or not quiet is set; the batch prints its own line per
    // drawing instead.
    dxfprep::DrawingOutcome outcome = dxfprep::prepareOne(
        commandLine, inputs[i], outputs[i], nullptr, identities);
    int drawingStatus = statusOf(outcome);
    // A file error overrides whatever came before; otherwise the first status other than success
    // stays. Refused, written, failed, refused gives the refusal status twice, then the file error
    // to the end.
    if (drawingStatus == exitFileError || status == exitSuccess) {
      status = drawingStatus;
    }
    switch (outcome.kind) {
      case dxfprep::DrawingOutcome::Kind::failed:
        ++failed;
        std::cerr << program << ": " << place << outcome.error << '\n';
        // `continue` moves on to the next drawing and skips printWarnings, whereas `break` only
        // leaves the switch and reaches it.
        continue;
      case dxfprep::DrawingOutcome::Kind::unitsRefused:
        ++unitsRefused;
        std::cerr << program << ": " << place << outcome.error << '\n';
        continue;
      case dxfprep::DrawingOutcome::Kind::nothingRefused:
        ++refused;
        break;
      case dxfprep::DrawingOutcome::Kind::written:
        ++written;
        if (!commandLine.quiet) {
          std::cerr << program << ": " << place << inputs[i] << " -> "
                    << outcome.outputName << ": " << outcome.records.text()
                    << '\n';
        }
        break;
    }
    printWarnings(outcome, place, inputs[i]);
  }
  // Quiet drops the summary and the lines for written drawings, but not errors or warnings.
  if (!commandLine.quiet) {
    std::cerr << program << ": "
              << dxfprep::countOf(static_cast<long long>(inputs.size()),
                                  "drawing", "drawings")
              << ": " << dxfprep::groupedNumber(written) << " written, "
              << dxfprep::groupedNumber(failed) << " failed";
    if (refused) {
      std::cerr << ", " << dxfprep::groupedNumber(refused)
                << " not written (nothing to convert)";
    }
    if (unitsRefused) {
      std::cerr << ", " << dxfprep::groupedNumber(unitsRefused)
                << " not written (units not said)";
    }
    std::cerr << '\n';
  }
  return status;
}

int runCommandLine(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dxfprep::ParseResult parsed = dxfprep::parseCommandLine(arguments);
  if (!parsed.commandLine) {
    std::cerr << program << ": " << parsed.error << '\n'
              << "Try 'dxfprep --help' for more information.\n";
    return exitUsageError;
  }
  const dxfprep::CommandLine& commandLine = *parsed.commandLine;
  switch (commandLine.action) {
    case dxfprep::CommandLine::Action::help:
      std::cout << dxfprep::helpText();
      return exitSuccess;
    case dxfprep::CommandLine::Action::version:
      std::cout << program << ' ' << DXFPREP_VERSION << '\n';
      return exitSuccess;
    case dxfprep::CommandLine::Action::listLayers:
      return dxfprep::listLayers(commandLine);
    case dxfprep::CommandLine::Action::run:
      break;
  }
  // The folder decides, not the number of inputs: a single drawing with an output folder also runs
  // as a batch, numbered 1/1.
  if (!commandLine.outputFolder.empty()) {
    return runBatch(commandLine);
  }
  return runOne(commandLine);
}

}  // namespace

// A drawing too large for the memory there is ends the run like any other
// unusable input, its temporary output already removed by the unwinding.
int main(int argc, char** argv) {
  try {
    return runCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << program << ": out of memory\n";
    return exitFileError;
  }
}
