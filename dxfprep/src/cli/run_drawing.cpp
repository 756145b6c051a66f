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
#include "entities/extents_survey.h"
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

std::string factorText(double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", factor);
  return text;
}

// What --scale and --units did, for the report.
void printScaling(std::ostream& out, const CommandLine& commandLine,
                  const DrawingFacts& facts) {
  const PrepareOptions& options = commandLine.prepare;
  if (!options.units && options.scale == 1) {
    return;
  }
  out << program << ": every coordinate multiplied by "
      << factorText(facts.factor);
  if (options.units) {
    out << " (" << unitsName(*facts.drawingUnits) << " to "
        << unitsName(*options.units);
    if (options.scale != 1) {
      out << ", and by " << factorText(options.scale);
    }
    out << ")";
  }
  out << '\n';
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

// What --origin moves to (0, 0): the lower left corner of the extents, or
// their centre (halves added: no sum of two large numbers).
Vec2 originOffset(CommandLine::Origin origin, const Extents& extents) {
  if (extents.empty) {
    return {};
  }
  switch (origin) {
    case CommandLine::Origin::asDrawn:
      break;
    case CommandLine::Origin::lowerLeft:
      return extents.low;
    case CommandLine::Origin::centre:
      return {extents.low.x * 0.5 + extents.high.x * 0.5,
              extents.low.y * 0.5 + extents.high.y * 0.5};
  }
  return {};
}

// "the part spans 80 x 40 mm, from (0, 0) to (80, 40)": the extents of what
// the machine gets, in the output's units where --units names them.
void printExtents(std::ostream& out, const CommandLine& commandLine,
                  const Extents& drawn, Vec2 offset) {
  if (drawn.empty) {
    return;
  }
  Extents placed;
  placed.add(drawn.low - offset);
  placed.add(drawn.high - offset);
  if (offset.x != 0 || offset.y != 0) {
    out << program << ": the part moved by (" << extentNumber(0 - offset.x)
        << ", " << extentNumber(0 - offset.y) << ") (--origin)\n";
  }
  out << program << ": the part spans " << sizeText(placed);
  if (commandLine.prepare.units) {
    out << (*commandLine.prepare.units == Units::millimetres ? " mm" : " inch");
  }
  out << ", from (" << extentNumber(placed.low.x) << ", "
      << extentNumber(placed.low.y) << ") to (" << extentNumber(placed.high.x)
      << ", " << extentNumber(placed.high.y) << ")\n";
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
  // Ordering and moving the part to the origin need the whole drawing;
  // without them each entity is written as soon as it is made.
  bool held =
      commandLine.order || commandLine.origin != CommandLine::Origin::asDrawn;
  ShapeCollector drawing;
  ExtentsSurvey survey(held ? static_cast<ShapeSink&>(drawing) : writer);
  PrepareOptions options = commandLine.prepare;
  options.survey = &survey;
  DrawingFacts facts = prepareDrawing(lines, survey, report, options);
  Vec2 offset = originOffset(commandLine.origin, survey.extents());
  if (offset.x != 0 || offset.y != 0) {
    survey.checkShift(offset);
    drawing.shift(offset);
  }
  std::optional<OrderSummary> order;
  if (commandLine.order) {
    order = writeInOrder(drawing.shapes(), commandLine.ordering, writer);
  } else if (held) {
    for (const DrawnShape& shape : drawing.shapes()) {
      redraw(shape, writer);
    }
  }
  writer.end();
  warnOfUnmatchedNames(commandLine.prepare.selection, facts, outcome.warnings);
  outcome.records = writer.records();
  warnOfWrappingNumbers(outcome.records, outcome.warnings);
  if (std::optional<std::string> far = survey.farLinework()) {
    outcome.warnings.push_back(std::move(*far));
  }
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
  printScaling(*reportOut, commandLine, facts);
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
  printExtents(*reportOut, commandLine, survey.extents(), offset);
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
