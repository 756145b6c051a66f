// Fuzz target: arbitrary bytes as a drawing, prepared by dxfprep in memory
// with --text and --dimensions, at most 20,000 entities. Lettering adds
// only lines and arcs, so what holds without it holds with it: a drawing is
// refused only for what it holds (never for a file of dxfprep's own), no
// number written is infinite or not a number, the prepared drawing prepares
// again to the same bytes (what is drawn twice left in, as in the drawing
// target: a steep oblique throws strokes far out, where near doubles may be
// found only by a second look), and the records the report counts are those
// the converter gets. A drawing refused without --text is refused with it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/dxfprep_in_memory.h"

namespace {

constexpr long long mostEntities = 20'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  dxfprep::CommandLine commandLine = fuzzCommandLine(mostEntities);
  commandLine.prepare.selection.dimensions = true;
  std::string_view drawing(reinterpret_cast<const char*>(data), size);
  PrepRun plain = prepareInMemory(commandLine, drawing, false);
  commandLine.prepare.selection.text = true;
  PrepRun lettered = prepareInMemory(commandLine, drawing, false);
  if (lettered.end == PrepRun::End::fileError) {
    finding("a drawing failed on a file of dxfprep's own: " + lettered.error);
  }
  if (plain.end != PrepRun::End::done && lettered.end == PrepRun::End::done) {
    finding("a drawing refused without --text is prepared with it: " +
            plain.error);
  }
  if (lettered.end != PrepRun::End::done) {
    return 0;
  }
  if (holdsNonFinite(lettered.output)) {
    finding("the lettered drawing holds a number that is not finite");
  }
  dxfprep::CommandLine keeping = commandLine;
  keeping.keepDoubles = true;
  PrepRun again = prepareInMemory(keeping, lettered.output, false);
  if (again.end != PrepRun::End::done || again.output != lettered.output) {
    finding("the lettered drawing does not prepare again to itself: " +
            again.error);
  }
  DrawingRecords read = recordsOf(lettered.output);
  const dxfprep::RecordCounts& counted = lettered.records;
  if (counted.lines != static_cast<long long>(read.lines.size()) ||
      counted.arcs != static_cast<long long>(read.arcs.size()) ||
      counted.circles != static_cast<long long>(read.circles.size())) {
    finding("the report counts " + counted.text() +
            " records, the drawing holds others");
  }
  return 0;
}
