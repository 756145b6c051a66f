#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "contour_order.h"
#include "drawn_shapes.h"
#include "dxf_error.h"
#include "dxf_writer.h"
#include "options.h"
#include "prepare.h"
#include "report.h"

namespace {

constexpr const char* kProgram = "dxfprep";
constexpr const char* kVersion = "dxfprep 1.0.0";

constexpr int kUsageError = 1;
constexpr int kFileError = 2;

int run(const dxfprep::CommandLine& commandLine) {
  std::ifstream input(commandLine.input, std::ios::binary);
  if (!input) {
    std::cerr << kProgram << ": cannot read '" << commandLine.input << "'\n";
    return kFileError;
  }
  dxfprep::Report report;
  try {
    dxfprep::AtomicFile output(commandLine.output);
    dxfprep::DxfWriter writer(output.stream());
    writer.begin();
    // Ordering needs the whole drawing; without it each entity is written
    // as soon as it is made.
    dxfprep::ShapeCollector drawing;
    dxfprep::ShapeSink& sink =
        commandLine.order ? static_cast<dxfprep::ShapeSink&>(drawing) : writer;
    dxfprep::prepareDrawing(input, sink, report,
                            {.tolerance = commandLine.tolerance});
    if (input.bad())
      throw dxfprep::DxfError("read error");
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
                << " entities to " << commandLine.output << '\n';
    }
  } catch (const dxfprep::DxfError& error) {
    std::cerr << kProgram << ": " << commandLine.input << ": " << error.what()
              << '\n';
    return kFileError;
  } catch (const dxfprep::FileError& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return kFileError;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
