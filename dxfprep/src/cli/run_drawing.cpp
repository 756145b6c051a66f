#include "cli/run_drawing.h"

#include <algorithm>
#include <iostream>

#include "base/dxf_error.h"
#include "companion_output/descriptor_buffer.h"
#include "dxf/input_file.h"
#include "dxf/line_reader.h"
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

constexpr const char* program = "dxfprep";

PrepareOptions prepareOptions(const CommandLine& commandLine) {
  PrepareOptions options;
  options.tolerance = commandLine.tolerance;
  options.maxEntities = commandLine.maxEntities;
  options.selection = commandLine.selection;
  options.scale = commandLine.scale;
  options.units = commandLine.units;
  return options;
}

std::string factorText(double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", factor);
  return text;
}

// What --scale and --units did, for the report.
void printScaling(std::ostream& out, const CommandLine& commandLine,
                  const DrawingFacts& facts) {
  if (!commandLine.units && commandLine.scale == 1) {
    return;
  }
  out << program << ": every coordinate multiplied by "
      << factorText(facts.factor);
  if (commandLine.units) {
    out << " (" << unitsName(*facts.drawingUnits) << " to "
        << unitsName(*commandLine.units);
    if (commandLine.scale != 1) {
      out << ", and by " << factorText(commandLine.scale);
    }
    out << ")";
  }
  out << '\n';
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
  // as soon as it is made. A drawing too large to order is read to the end
  // all the same, holding no more than the bound, so that the message can
  // say how large it is.
  ShapeCollector drawing(commandLine.maxOrderSegments);
  ShapeSink& sink =
      commandLine.order ? static_cast<ShapeSink&>(drawing) : writer;
  DrawingFacts facts =
      prepareDrawing(lines, sink, report, prepareOptions(commandLine));
  std::optional<OrderSummary> order;
  if (!drawing.complete()) {
    throw DxfError("the drawing has " + std::to_string(drawing.segments()) +
                   " segments to order, more than " +
                   std::to_string(commandLine.maxOrderSegments) +
                   " (--max-order-segments)");
  }
  if (commandLine.order) {
    order = writeInOrder(
        drawing, {.join = commandLine.join, .anyStart = commandLine.anyStart},
        writer);
  }
  writer.end();
  outcome.records = writer.records();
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
    PrepareOptions options = prepareOptions(commandLine);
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
      return 2;
    }
  } catch (const DxfError& error) {
    std::cerr << program << ": " << inputDisplayName(inputName) << ": "
              << error.what() << '\n';
    return 2;
  } catch (const FileError& error) {
    std::cerr << program << ": " << error.what() << '\n';
    return 2;
  }
  return 0;
}

}  // namespace dxfprep
