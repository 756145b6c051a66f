// Fuzz target: arbitrary bytes as a drawing, prepared by dxfprep in memory
// with --kerf 0.2 and --kerf 3, at most 5,000 entities. The kerf moves each
// closed contour's linework, so its records are not those of the drawing;
// what must hold:
//   - a drawing refused without --kerf is refused with it the same way;
//     one that is not is refused with it only for a contour too intricate
//     to offset;
//   - the drawing with the kerf prepares again to itself, what is drawn
//     twice left in (two parts a kerf apart have paths that share a
//     stretch, which a second preparation would cut once), and its numbers
//     are finite where the drawing's are;
//   - it holds no more C records than the drawing (a circle keeps one, or
//     is left out).
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/dxfprep_in_memory.h"

namespace {

constexpr long long mostEntities = 5'000;
constexpr std::string_view intricate = "--kerf: the contour at (";

void checkKerf(const dxfprep::CommandLine& commandLine, const PrepRun& plain,
               const DrawingRecords& plainRecords, const PrepRun& kerf) {
  if (kerf.end == PrepRun::End::fileError) {
    finding("a drawing failed on a file of dxfprep's own: " + kerf.error);
  }
  if (plain.end != PrepRun::End::done) {
    if (kerf.end == PrepRun::End::done || kerf.error != plain.error) {
      finding("the drawing is refused with --kerf differently: '" + kerf.error +
              "', '" + plain.error + "'");
    }
    return;
  }
  if (kerf.end != PrepRun::End::done) {
    if (!kerf.error.starts_with(intricate)) {
      finding("the drawing is refused with --kerf only: " + kerf.error);
    }
    return;
  }
  dxfprep::CommandLine again = commandLine;
  again.order = false;
  again.ordering.kerf = 0;
  again.keepDoubles = true;
  PrepRun second = prepareInMemory(again, kerf.output, false);
  if (second.end != PrepRun::End::done || second.output != kerf.output) {
    finding("the drawing with the kerf does not prepare again to itself " +
            second.error);
  }
  DrawingRecords records = recordsOf(kerf.output);
  if (plainRecords.finite && !records.finite) {
    finding("the drawing with the kerf holds a number that is not finite");
  }
  if (records.circles.size() > plainRecords.circles.size()) {
    finding("the drawing with the kerf holds more C records");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  dxfprep::CommandLine commandLine = fuzzCommandLine(mostEntities);
  std::string_view drawing(reinterpret_cast<const char*>(data), size);
  PrepRun plain = prepareInMemory(commandLine, drawing, false);
  DrawingRecords plainRecords;
  if (plain.end == PrepRun::End::done) {
    plainRecords = recordsOf(plain.output);
  }
  commandLine.order = true;
  for (double width : {0.2, 3.0}) {
    commandLine.ordering.kerf = width;
    checkKerf(commandLine, plain, plainRecords,
              prepareInMemory(commandLine, drawing, false));
  }
  return 0;
}
