#include "cli/run_drawing.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "base/counts_in_words.h"
#include "base/dxf_error.h"
#include "cli/exit_status.h"
#include "cli/program_name.h"
#include "companion_output/descriptor_buffer.h"
#include "companion_output/progress_line.h"
#include "doubles/drawn_once.h"
#include "doubles/held_drawing.h"
#include "dxf/input_file.h"
#include "dxf/line_reader.h"
#include "entities/chosen_names.h"
#include "entities/extents_survey.h"
#include "entities/prepare.h"
#include "entities/report.h"
#include "ordering/contour_order.h"
#include "ordering/drawn_shapes.h"
#include "output/dat_format.h"
#include "writing/dat_conversion.h"

namespace dxfprep {

const char* const nothingToConvert =
    "warning: nothing to convert: no linework is left in model space on the "
    "chosen layers";

namespace {

// What the records counted are: the DAT file's where one is written, else
// what the converter will make of the prepared drawing.
std::string recordsWillBe(bool dat) {
  return dat ? "the DAT file gets " : "dxf2dat will make ";
}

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
  std::vector<std::string> colours, excludedColours;
  for (long colour : selection.colours) {
    colours.push_back(std::to_string(colour));
  }
  for (long colour : selection.excludedColours) {
    excludedColours.push_back(std::to_string(colour));
  }
  struct Choice {
    NameChoice choice;
    const std::vector<std::string>* chosen;
    const DrawingNames* names;
  };
  const Choice choices[] = {
      {{"--layers", "layer", "layers"}, &selection.layers, &facts.layerNames},
      {{"--exclude-layers", "layer", "layers"},
       &selection.excludedLayers,
       &facts.layerNames},
      {{"--linetypes", "linetype", "linetypes"},
       &selection.linetypes,
       &facts.linetypeNames},
      {{"--exclude-linetypes", "linetype", "linetypes"},
       &selection.excludedLinetypes,
       &facts.linetypeNames},
      {{"--colors", "linework of colour", "colours"},
       &colours,
       &facts.colourNames},
      {{"--exclude-colors", "linework of colour", "colours"},
       &excludedColours,
       &facts.colourNames}};
  for (const auto& [choice, chosen, names] : choices) {
    for (std::string& warning : unmatchedNames(choice, *chosen, *names)) {
      warnings.push_back(std::move(warning));
    }
  }
}

// Centre lines and hidden edges left out may be all that a drawing holds.
void warnOfBrokenLinework(const Report& report,
                          std::vector<std::string>& warnings) {
  std::string linetypes;
  for (const std::string& name : report.brokenLinetypes()) {
    linetypes += (linetypes.empty() ? "" : ", ") + name;
  }
  warnings.push_back(
      "all the linework is left out as not a continuous line (" + linetypes +
      "): --all-linetypes draws it solid, --dashes as its dashes");
}

// The machine numbers the records of each kind in 16 bits: after 32,767
// comes -32,768.
void warnOfWrappingNumbers(const RecordCounts& records, bool dat,
                           std::vector<std::string>& warnings) {
  constexpr long long mostNumbered = mostRecordNumber;
  for (auto [count, kind] :
       {std::pair{records.lines, "L"}, std::pair{records.arcs, "A"},
        std::pair{records.circles, "C"}}) {
    if (count > mostNumbered) {
      warnings.push_back(recordsWillBe(dat) + groupedNumber(count) + " " +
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
  if (std::optional<Units> target = commandLine.prepare.units.target) {
    out << (*target == Units::millimetres ? " mm" : " inch");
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
  companion::ProgressLine progress(
      std::string(program) + ": " + inputDisplayName(inputName),
      input.descriptor(), output.descriptor());
  PreparedDrawing prepared =
      prepareAndWrite(commandLine, lines, dat, output.stream(),
                      output.displayName(), output.temporary());
  progress.stop();
  outcome.records = prepared.records;
  outcome.warnings = prepared.warnings;
  outcome.nothingToConvert = outcome.records.total() == 0;
  if (prepared.refused) {
    output.abandon();
    outcome.kind = DrawingOutcome::Kind::nothingRefused;
    if (reportOut) {
      prepared.report.print(*reportOut, program);
    }
    return;
  }
  output.commit();
  if (!reportOut) {
    return;
  }
  prepared.report.print(*reportOut, program);
  if (prepared.doubles) {
    prepared.doubles->print(*reportOut, program);
  }
  if (prepared.order) {
    prepared.order->print(*reportOut, program);
  }
  printUnits(*reportOut, commandLine, prepared.facts);
  // "converted" is one of the report's kinds: the total says "wrote", and
  // the records are the DAT file's only where one is written.
  *reportOut << program << ": wrote "
             << countOf(prepared.entitiesWritten, "entity", "entities")
             << (dat ? ", converted into " : " to ") << output.displayName()
             << '\n';
  *reportOut << program << ": " << recordsWillBe(dat) << outcome.records.text()
             << '\n';
  printExtents(*reportOut, commandLine, prepared.extents, prepared.offset);
}

}  // namespace

PreparedDrawing prepareAndWrite(const CommandLine& commandLine,
                                LineReader& lines, bool dat, std::ostream& out,
                                const std::string& outName, bool streamedDat) {
  // The DAT file is made of the prepared drawing, written whole first.
  std::optional<ScratchFile> scratch;
  companion::DescriptorBuffer preparedBuffer;
  std::ostream preparedStream(&preparedBuffer);
  preparedStream.exceptions(std::ios::badbit);
  if (dat) {
    scratch.emplace();
    preparedBuffer.attach(scratch->descriptor(), "the prepared drawing");
  }
  DxfWriter writer(dat ? preparedStream : out);
  PreparedDrawing prepared;
  writer.begin();
  // Ordering, finding what is drawn twice and moving the part to the
  // origin need the whole drawing; with none of them, each entity is
  // written as soon as it is made.
  bool collected =
      commandLine.order || commandLine.origin != CommandLine::Origin::asDrawn;
  // A drawing too large to order is read to the end all the same, holding
  // no more than the bound, so that the message can say how large it is.
  ShapeCollector drawing(commandLine.order
                             ? commandLine.maxOrderSegments
                             : std::numeric_limits<long long>::max());
  ShapeSink& ordered = collected ? static_cast<ShapeSink&>(drawing) : writer;
  std::optional<HeldDrawing> held;
  if (!commandLine.keepDoubles) {
    held.emplace();
  }
  // The extents are those of what the machine gets, after what is drawn
  // twice has gone; the survey before that sees each piece as its entity
  // draws it, so that it can name the pieces far from the rest.
  ExtentsSurvey written(ordered);
  ExtentsSurvey survey(held ? static_cast<ShapeSink&>(*held) : written);
  PrepareOptions options = commandLine.prepare;
  options.survey = &survey;
  prepared.facts = prepareDrawing(lines, survey, prepared.report, options);
  if (held) {
    prepared.doubles =
        writeDrawnOnce(*held, commandLine.ordering.join, written);
    held.reset();
  }
  prepared.extents = written.extents();
  prepared.offset = originOffset(commandLine.origin, prepared.extents);
  if (prepared.offset.x != 0 || prepared.offset.y != 0) {
    survey.checkShift(prepared.offset);  // it knows the entities
    drawing.shift(prepared.offset);
  }
  if (!drawing.complete()) {
    throw DxfError("the drawing has " + std::to_string(drawing.segments()) +
                   " segments to order, more than " +
                   std::to_string(commandLine.maxOrderSegments) +
                   " (--max-order-segments)");
  }
  if (commandLine.order) {
    prepared.order = writeInOrder(drawing, commandLine.ordering, writer);
  } else if (collected) {
    for (size_t i = 0; i < drawing.size(); ++i) {
      redraw(drawing[i], writer);
    }
  }
  writer.end();
  prepared.warnings = prepared.report.warnings();
  if (prepared.order) {
    prepared.warnings.insert(prepared.warnings.end(),
                             prepared.order->kerfWarnings.begin(),
                             prepared.order->kerfWarnings.end());
  }
  prepared.warnings.insert(prepared.warnings.end(),
                           prepared.facts.units.warnings.begin(),
                           prepared.facts.units.warnings.end());
  warnOfUnmatchedNames(commandLine.prepare.selection, prepared.facts,
                       prepared.warnings);
  prepared.records = writer.records();
  prepared.entitiesWritten = writer.entitiesWritten();
  warnOfWrappingNumbers(prepared.records, dat, prepared.warnings);
  if (std::optional<std::string> far = survey.farLinework()) {
    prepared.warnings.push_back(std::move(*far));
  }
  bool nothing = prepared.records.total() == 0;
  if (nothing && prepared.report.totalLeftOut(LeftOut::notContinuous) > 0) {
    warnOfBrokenLinework(prepared.report, prepared.warnings);
  }
  if (nothing && commandLine.strict) {
    prepared.refused = true;
    return prepared;
  }
  if (dat) {
    preparedBuffer.drain();
    convertToDat(*scratch, out, outName, streamedDat);
  }
  return prepared;
}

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

void writeLayerListing(const CommandLine& commandLine, LineReader& lines,
                       std::ostream& out) {
  LayerListing listing;
  Report report;
  PrepareOptions options = commandLine.prepare;
  // Every layer and every dimension, whatever the options choose; text and
  // hatches, always counted, measured as they are drawn where --text and
  // --hatch ask for them.
  options.selection = SelectionOptions();
  options.selection.text = commandLine.prepare.selection.text;
  options.selection.hatches = commandLine.prepare.selection.hatches;
  options.selection.allLayers = true;
  options.selection.dimensions = true;
  options.selection.allLinetypes = true;
  options.units.refuseGuesses = false;
  options.listing = &listing;
  DrawingFacts facts = prepareDrawing(lines, listing, report, options);
  listing.print(out, facts.layers);
}

int listLayers(const CommandLine& commandLine) {
  const std::string& inputName = commandLine.inputs.front();
  try {
    InputFile input(inputName);
    LineReader lines(input.descriptor());
    writeLayerListing(commandLine, lines, std::cout);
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
