#include "cli/run_drawing.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>

#include "base/counts_in_words.h"
#include "base/dxf_error.h"
#include "cli/exit_status.h"
#include "cli/program_name.h"
#include "companion_output/descriptor_buffer.h"
#include "dxf/input_file.h"
#include "dxf/line_reader.h"
#include "entities/chosen_names.h"
#include "entities/prepare.h"
#include "entities/report.h"
#include "ordering/contour_order.h"
#include "ordering/drawn_shapes.h"
#include "writing/dat_conversion.h"

namespace dxfprep {

const char* const nothingToConvert =
    "warning: nothing to convert: no linework is left in model space on the "
    "chosen layers";

namespace {

// The drawing's units, where they came from, and what --units and --scale
// did to the coordinates, for the report.
void printUnits(std::ostream& out, const CommandLine& commandLine,
                const DrawingFacts& facts) {
  const PrepareOptions& options = commandLine.prepare;
  out << program << ": units: "
      << unitsReport(facts.units, options.units, options.scale, facts.factor)
      << '\n';
}

// A name chosen that the drawing does not have is most likely misspelt.
void warnOfUnmatchedNames(const SelectionOptions& selection,
                          const DrawingFacts& facts,
                          std::vector<std::string>& warnings) {
  const std::pair<NameChoice, const std::vector<std::string>*> choices[] = {
      {{"--layers", "layer", "layers"}, &selection.layers},
      {{"--exclude-layers", "layer", "layers"}, &selection.excludedLayers}};
  for (const auto& [choice, chosen] : choices) {
    for (std::string& warning :
         unmatchedNames(choice, *chosen, facts.layerNames)) {
      warnings.push_back(std::move(warning));
    }
  }
}

// The machine numbers the records of each kind in 16 bits: after 32,767
// comes -32,768.
void warnOfWrappingNumbers(const RecordCounts& records,
                           std::vector<std::string>& warnings) {
  constexpr long long mostNumbered = std::numeric_limits<std::int16_t>::max();
  for (auto [count, kind] :
       {std::pair{records.lines, "L"}, std::pair{records.arcs, "A"},
        std::pair{records.circles, "C"}}) {
    if (count > mostNumbered) {
      warnings.push_back("the DAT file gets " + groupedNumber(count) + " " +
                         kind + " records: their numbers pass " +
                         groupedNumber(mostNumbered) +
                         " and wrap on the machine (" + kind +
                         "32767 is followed by " + kind + "-32768)");
    }
  }
}

// An output that would be one of the other inputs would destroy it before
// it is read.
void refuseOtherInputs(const std::string& output,
                       const std::vector<companion::FileIdentity>& inputs) {
  if (output == "-") {
    return;
  }
  std::optional<companion::FileIdentity> target =
      companion::identityOfPath(output);
  if (target &&
      std::find(inputs.begin(), inputs.end(), *target) != inputs.end()) {
    throw FileError("cannot write '" + output + "': it is one of the inputs");
  }
}

// The input is opened first, so that the output can be checked against it;
// the output before any reading, so that a name that cannot be written is
// refused at once. Until commit nothing reaches the output's name.
void run(const CommandLine& commandLine, const std::string& inputName,
         const std::string& outputName, std::ostream* reportOut,
         DrawingOutcome& outcome) {
  InputFile input(inputName);
  companion::OutputFile output(outputName, input.identity());
  outcome.outputName = output.displayName();
  LineReader lines(input.descriptor());
  bool dat = writesDat(commandLine, outputName);
  // The DAT file is made of the prepared drawing, written whole first.
  std::optional<ScratchFile> prepared;
  companion::DescriptorBuffer preparedBuffer;
  std::ostream preparedStream(&preparedBuffer);
  preparedStream.exceptions(std::ios::badbit);
  if (dat) {
    prepared.emplace();
    preparedBuffer.attach(prepared->descriptor(), "the prepared drawing");
  }
  DxfWriter writer(dat ? preparedStream : output.stream());
  Report report;
  writer.begin();
  // Ordering needs the whole drawing; without it each entity is written
  // as soon as it is made.
  ShapeCollector drawing;
  ShapeSink& sink =
      commandLine.order ? static_cast<ShapeSink&>(drawing) : writer;
  DrawingFacts facts = prepareDrawing(lines, sink, report, commandLine.prepare);
  std::optional<OrderSummary> order;
  if (commandLine.order) {
    order = writeInOrder(drawing.shapes(), commandLine.ordering, writer);
  }
  writer.end();
  outcome.warnings.insert(outcome.warnings.end(), facts.units.warnings.begin(),
                          facts.units.warnings.end());
  warnOfUnmatchedNames(commandLine.prepare.selection, facts, outcome.warnings);
  outcome.records = writer.records();
  warnOfWrappingNumbers(outcome.records, outcome.warnings);
  outcome.nothingToConvert = outcome.records.total() == 0;
  if (outcome.nothingToConvert && commandLine.strict) {
    output.abandon();
    outcome.kind = DrawingOutcome::Kind::nothingRefused;
    if (reportOut) {
      report.print(*reportOut, program);
    }
    return;
  }
  if (dat) {
    preparedBuffer.drain();
    convertToDat(*prepared, output.stream(), output.displayName());
  }
  output.commit();
  if (!reportOut) {
    return;
  }
  report.print(*reportOut, program);
  if (order) {
    order->print(*reportOut, program);
  }
  printUnits(*reportOut, commandLine, facts);
  std::string entities =
      countOf(writer.entitiesWritten(), "entity", "entities");
  if (dat) {
    *reportOut << program << ": converted " << entities << " into "
               << output.displayName() << '\n';
  } else {
    *reportOut << program << ": wrote " << entities << " to "
               << output.displayName() << '\n';
  }
  *reportOut << program << ": the DAT file gets " << outcome.records.text()
             << '\n';
}

}  // namespace

DrawingOutcome prepareOne(const CommandLine& commandLine,
                          const std::string& input, const std::string& output,
                          std::ostream* report,
                          const std::vector<companion::FileIdentity>& inputs) {
  DrawingOutcome outcome;
  outcome.outputName = output == "-" ? "standard output" : output;
  try {
    refuseOtherInputs(output, inputs);
    run(commandLine, input, output, report, outcome);
  } catch (const UnitsNotSaid& error) {
    outcome.kind = DrawingOutcome::Kind::unitsRefused;
    outcome.error = inputDisplayName(input) + ": " + error.what();
  } catch (const DxfError& error) {
    outcome.kind = DrawingOutcome::Kind::failed;
    outcome.error = inputDisplayName(input) + ": " + error.what();
  } catch (const FileError& error) {
    outcome.kind = DrawingOutcome::Kind::failed;
    outcome.error = error.what();
  } catch (const companion::OutputError& error) {
    outcome.kind = DrawingOutcome::Kind::failed;
    outcome.error = error.what();
  }
  return outcome;
}

int listLayers(const CommandLine& commandLine) {
  const std::string& inputName = commandLine.inputs.front();
  try {
    InputFile input(inputName);
    LineReader lines(input.descriptor());
    LayerListing listing;
    Report report;
    PrepareOptions options = commandLine.prepare;
    // Every layer and every dimension, whatever the options choose.
    options.selection = SelectionOptions();
    options.selection.allLayers = true;
    options.selection.dimensions = true;
    options.units.refuseGuesses = false;
    options.listing = &listing;
    DrawingFacts facts = prepareDrawing(lines, listing, report, options);
    listing.print(std::cout, facts.layers);
    std::cout.flush();
    if (!std::cout) {
      std::cerr << program << ": cannot write standard output\n";
      return exitFileError;
    }
  } catch (const DxfError& error) {
    std::cerr << program << ": " << inputDisplayName(inputName) << ": "
              << error.what() << '\n';
    return exitFileError;
  } catch (const FileError& error) {
    std::cerr << program << ": " << error.what() << '\n';
    return exitFileError;
  }
  return exitSuccess;
}

}  // namespace dxfprep
