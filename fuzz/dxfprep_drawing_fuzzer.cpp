// Fuzz target: arbitrary bytes as a drawing, prepared by dxfprep in memory
// with its default options, hatches drawn (--hatch), and at most 20,000
// entities. A prepared drawing
// must prepare again to the same bytes: it holds only LINE, ARC, CIRCLE and
// POLYLINE entities, which dxfprep copies as they are and in their order,
// with every number as the shortest text that reads back as the same
// double, so a second preparation, what is drawn twice left in, has nothing
// to change; a byte that moves is a record that moves. (What is drawn twice
// is looked for in bands of directions as wide as the drawing's reach
// allows: lines within the join distance of each other near a band's edge
// may be found only once the drawing reaches less far, as when a second
// preparation no longer holds a piece of zero length.) Besides, a drawing is
// refused only for what it holds (never for a file of dxfprep's own), no number
// written is infinite or not a number, and the records that the report counts
// are those that the converter will get from the drawing. A binary drawing
// prepares as its groups written again as ASCII do: to the same bytes, or
// refused both ways. The curves of blocks, placed from their approximation in
// the block's coordinates, must make the drawing that approximating them where
// they are drawn makes, or one whose records are as long within the tolerance.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/dxfprep_in_memory.h"

namespace {

constexpr long long mostEntities = 20'000;

void checkCounts(const dxfprep::RecordCounts& counted,
                 const DrawingRecords& read) {
  if (counted.lines != static_cast<long long>(read.lines.size()) ||
      counted.arcs != static_cast<long long>(read.arcs.size()) ||
      counted.circles != static_cast<long long>(read.circles.size())) {
    finding("the report counts " + counted.text() + ", the drawing holds " +
            std::to_string(read.lines.size()) + " L, " +
            std::to_string(read.arcs.size()) + " A and " +
            std::to_string(read.circles.size()) + " C records");
  }
}

double totalLength(const DrawingRecords& records) {
  double total = 0;
  for (const std::vector<double>* kind :
       {&records.lines, &records.arcs, &records.circles}) {
    for (double length : *kind) {
      total += length;
    }
  }
  return total;
}

size_t recordCount(const DrawingRecords& records) {
  return records.lines.size() + records.arcs.size() + records.circles.size();
}

void checkBlockCurves(dxfprep::CommandLine commandLine,
                      std::string_view drawing, const PrepRun& cached) {
  commandLine.prepare.blockCurves = false;
  PrepRun plain = prepareInMemory(commandLine, drawing, false);
  if (plain.end == PrepRun::End::fileError) {
    finding("a drawing failed on a file of dxfprep's own: " + plain.error);
  }
  if (plain.end != PrepRun::End::done || plain.output == cached.output) {
    return;
  }
  DrawingRecords a = recordsOf(cached.output);
  DrawingRecords b = recordsOf(plain.output);
  if (!a.finite || !b.finite) {
    return;
  }
  // Each segment of either lies within the tolerance of the curve; its
  // length differs from the curve's stretch of it by a few tolerances.
  double segments =
      static_cast<double>(std::max(recordCount(a), recordCount(b)));
  double size = std::fmax(a.largestCoordinate, b.largestCoordinate);
  double bound = segments * (4 * commandLine.prepare.tolerance *
                                 std::fmax(a.stretch, b.stretch) +
                             1e-9 * (1 + size));
  double difference = std::fabs(totalLength(a) - totalLength(b));
  if (!(difference <= bound)) {
    finding("the curves of blocks placed from the block make " +
            std::to_string(recordCount(a)) + " records of length " +
            std::to_string(totalLength(a)) + ", approximated where drawn " +
            std::to_string(recordCount(b)) + " of length " +
            std::to_string(totalLength(b)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  dxfprep::CommandLine commandLine = fuzzCommandLine(mostEntities);
  commandLine.prepare.selection.hatches = true;
  std::string_view drawing(reinterpret_cast<const char*>(data), size);
  PrepRun first = prepareInMemory(commandLine, drawing, false);
  if (first.end == PrepRun::End::fileError) {
    finding("a drawing failed on a file of dxfprep's own: " + first.error);
  }
  if (std::optional<std::string> ascii = asciiRendering(drawing)) {
    PrepRun twin = prepareInMemory(commandLine, *ascii, false);
    if (twin.end != first.end || twin.output != first.output) {
      finding("a binary drawing and its ASCII twin prepare differently: " +
              first.error + " / " + twin.error);
    }
  }
  if (first.end != PrepRun::End::done) {
    return 0;
  }
  if (holdsNonFinite(first.output)) {
    finding("the prepared drawing holds a number that is not finite");
  }
  dxfprep::CommandLine again = commandLine;
  again.keepDoubles = true;
  PrepRun second = prepareInMemory(again, first.output, false);
  if (second.end != PrepRun::End::done) {
    finding("the prepared drawing cannot be prepared again: " + second.error);
  }
  if (second.output != first.output) {
    finding("the prepared drawing prepares again to other bytes");
  }
  checkCounts(first.records, recordsOf(first.output));
  checkBlockCurves(commandLine, drawing, first);
  return 0;
}
