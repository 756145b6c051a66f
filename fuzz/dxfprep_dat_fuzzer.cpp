// Fuzz target: arbitrary bytes as a drawing, made by dxfprep in memory into
// the DAT file in one step (its default options, at most 20,000 entities).
// The one step must give the same bytes as the converter's own conversion
// of the prepared drawing, run on its own with a fresh state: it is the
// converter's code on the same drawing, so nothing of the run that made the
// drawing may reach the records. The one step fails where the preparation
// fails, with the same message, and fails on its own only where a value of
// the conversion goes beyond the range of a double. Neither the DAT file nor
// the prepared drawing holds a number that is not finite, and the DAT file
// holds as many records of each kind as the report counts.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/dxfprep_in_memory.h"
#include "fuzz/in_memory_conversion.h"

namespace {

constexpr long long mostEntities = 20'000;
constexpr std::string_view overflow = "the DAT file cannot be made";

void checkRecordLines(const std::string& dat,
                      const dxfprep::RecordCounts& counted) {
  dxfprep::RecordCounts found;
  size_t start = 0;
  while (start < dat.size()) {
    size_t end = dat.find('\n', start);
    end = end == std::string::npos ? dat.size() : end + 1;
    switch (dat[start]) {
      case 'L':
        ++found.lines;
        break;
      case 'A':
        ++found.arcs;
        break;
      case 'C':
        ++found.circles;
        break;
      default:
        finding("the DAT file holds a line that is not a record");
    }
    start = end;
  }
  if (found.lines != counted.lines || found.arcs != counted.arcs ||
      found.circles != counted.circles) {
    finding("the report counts " + counted.text() + ", the DAT file holds " +
            found.text());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  dxfprep::CommandLine commandLine = fuzzCommandLine(mostEntities);
  std::string_view drawing(reinterpret_cast<const char*>(data), size);
  PrepRun oneStep = prepareInMemory(commandLine, drawing, true);
  PrepRun prepared = prepareInMemory(commandLine, drawing, false);
  if (oneStep.end == PrepRun::End::fileError ||
      prepared.end == PrepRun::End::fileError) {
    finding("a drawing failed on a file of dxfprep's own: " + oneStep.error +
            prepared.error);
  }
  if (prepared.end != PrepRun::End::done) {
    if (oneStep.end == PrepRun::End::done || oneStep.error != prepared.error) {
      finding("the one step and the preparation end differently: '" +
              oneStep.error + "', '" + prepared.error + "'");
    }
    return 0;
  }
  if (holdsNonFinite(prepared.output)) {
    finding("the prepared drawing holds a number that is not finite");
  }
  if (oneStep.end != PrepRun::End::done) {
    if (std::string_view(oneStep.error).substr(0, overflow.size()) !=
        overflow) {
      finding("the one step fails where the preparation does not: " +
              oneStep.error);
    }
    return 0;
  }
  InMemoryConversion converted = convertInMemory(
      reinterpret_cast<const std::uint8_t*>(prepared.output.data()),
      prepared.output.size());
  if (converted.dat != oneStep.output) {
    finding("the one step and the converter's conversion differ");
  }
  if (holdsNonFinite(oneStep.output)) {
    finding("the DAT file holds a number that is not finite");
  }
  checkRecordLines(oneStep.output, oneStep.records);
  return 0;
}
