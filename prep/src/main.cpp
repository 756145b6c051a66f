#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "contour_order.h"
#include "drawn_shapes.h"
#include "dxf_error.h"
#include "dxf_writer.h"
#include "input_file.h"
#include "line_reader.h"
#include "options.h"
#include "output_file.h"
#include "prepare.h"
#include "report.h"

namespace {

constexpr const char* kProgram = "dxfprep";
constexpr const char* kVersion = "dxfprep 1.0.0";

constexpr int kUsageError = 1;
constexpr int kFileError = 2;

// The input is opened first, so that the output can be checked against it;
// the output before any reading, so that a name that cannot be written is
// refused at once. Until commit nothing reaches the output's name.
int run(const dxfprep::CommandLine& commandLine) {
  std::string inputName = dxfprep::inputDisplayName(commandLine.input);
  try {
    dxfprep::InputFile input(commandLine.input);
    companion::OutputFile output(commandLine.output, input.identity());
    dxfprep::LineReader lines(input.descriptor());
    dxfprep::DxfWriter writer(output.stream());
    dxfprep::Report report;
    writer.begin();
    // Ordering needs the whole drawing; without it each entity is written
    // as soon as it is made.
    dxfprep::ShapeCollector drawing;
    dxfprep::ShapeSink& sink =
        commandLine.order ? static_cast<dxfprep::ShapeSink&>(drawing) : writer;
    dxfprep::prepareDrawing(lines, sink, report,
                            {.tolerance = commandLine.tolerance,
                             .maxEntities = commandLine.maxEntities});
    std::optional<dxfprep::OrderSummary> order;
    if (commandLine.order) {
      order = dxfprep::writeInOrder(
          drawing.shapes(),
          {.join = commandLine.join, .anyStart = commandLine.anyStart}, writer);
    }
    writer.end();
    output.commit();
    if (!commandLine.quiet) {
      report.print(std::cerr, kProgram);
      if (order)
        order->print(std::cerr, kProgram);
      std::cerr << kProgram << ": wrote " << writer.entitiesWritten()
                << " entities to " << output.displayName() << '\n';
    }
  } catch (const dxfprep::DxfError& error) {
    std::cerr << kProgram << ": " << inputName << ": " << error.what() << '\n';
    return kFileError;
  } catch (const dxfprep::FileError& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return kFileError;
  } catch (const companion::OutputError& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return kFileError;
  }
  return 0;
}

int runCommandLine(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dxfprep::ParseResult parsed = dxfprep::parseCommandLine(arguments);
  if (!parsed.commandLine) {
    std::cerr << kProgram << ": " << parsed.error << '\n'
              << "Try 'dxfprep --help' for more information.\n";
    return kUsageError;
  }
  switch (parsed.commandLine->action) {
    case dxfprep::CommandLine::Action::kHelp:
      std::cout << dxfprep::kUsage;
      return 0;
    case dxfprep::CommandLine::Action::kVersion:
      std::cout << kVersion << '\n';
      return 0;
    case dxfprep::CommandLine::Action::kRun:
      break;
  }
  return run(*parsed.commandLine);
}

}  // namespace

// A drawing too large for the memory there is ends the run like any other
// unusable input, its temporary output already removed by the unwinding.
int main(int argc, char** argv) {
  try {
    return runCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << kProgram << ": out of memory\n";
    return kFileError;
  }
}
