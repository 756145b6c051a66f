#include "record_check.h"

#include "record_parser.h"
#include "svg_writer.h"

namespace {

struct KindCounts {
  std::uint64_t lines = 0;
  std::uint64_t arcs = 0;
  std::uint64_t circles = 0;
};

bool finishReading(const LineReader& reader, const DatInput& input,
                   std::string& error) {
  error = input.problemAfter(reader);
  return error.empty();
}

// As many records of each kind as there can be, from the first letter of
// each line alone: room for them is made before they are read, so that
// it never has to grow (and be held twice while it moves).
bool countKinds(DatInput& input, KindCounts& counts, std::string& error) {
  LineReader reader = input.read();
  std::string_view line;
  while (reader.next(line)) {
    if (line.empty()) {
      continue;
    }
    counts.lines += line.front() == 'L';
    counts.arcs += line.front() == 'A';
    counts.circles += line.front() == 'C';
  }
  return finishReading(reader, input, error);
}

bool checkEnds(DatInput& input, const KindCounts& counts, double gap,
               Messages& messages, CheckFindings& findings,
               std::string& error) {
  EndCheck ends;
  ends.reserve(counts.lines + counts.arcs);
  LineReader reader = input.read();
  std::string_view line;
  while (reader.next(line)) {
    ParsedLine parsed = parseRecordLine(line);
    if (!parsed.shape) {
      ++findings.badLines;
      messages.line({input.name(), ":", std::to_string(reader.lineNumber()),
                     ": ", parsed.problem, "; line left out"});
      continue;
    }
    findings.summary.add(*parsed.shape);
    if (!SvgWriter::canHold(findings.summary.bounds, *parsed.shape)) {
      error = input.name() + ':' + std::to_string(reader.lineNumber()) +
              ": too large for a picture: " + std::string(line);
      return false;
    }
    ends.add(reader.lineNumber(), *parsed.shape);
  }
  if (!finishReading(reader, input, error)) {
    return false;
  }
  findings.openEnds = ends.finish(gap);
  return true;
}

// A record drawn twice has its ends met by its twin's, so only records
// without an open end need be compared.
bool checkDoubles(DatInput& input, const KindCounts& counts,
                  CheckFindings& findings, std::string& error) {
  DoubleCheck doubles;
  doubles.reserve(counts.lines, counts.arcs, counts.circles);
  const std::vector<EndCode>& open = findings.openEnds.ends;
  auto nextOpen = open.begin();
  LineReader reader = input.read();
  std::string_view line;
  while (reader.next(line)) {
    std::uint32_t number = reader.lineNumber();
    while (nextOpen != open.end() && lineOf(*nextOpen) < number) {
      ++nextOpen;
    }
    if (nextOpen != open.end() && lineOf(*nextOpen) == number) {
      continue;
    }
    ParsedLine parsed = parseRecordLine(line);
    if (parsed.shape) {
      doubles.add(number, *parsed.shape);
    }
  }
  if (!finishReading(reader, input, error)) {
    return false;
  }
  findings.drawnTwice = doubles.finish();
  return true;
}

}  // namespace

bool CheckFindings::anyFound() const {
  return !openEnds.ends.empty() || !drawnTwice.empty() ||
         summary.zeroLength > 0 || summary.lines > mostNumberedRecords ||
         summary.arcs > mostNumberedRecords ||
         summary.circles > mostNumberedRecords;
}

bool checkRecords(DatInput& input, double gap, Messages& messages,
                  CheckFindings& findings, std::string& error) {
  KindCounts counts;
  return countKinds(input, counts, error) &&
         checkEnds(input, counts, gap, messages, findings, error) &&
         checkDoubles(input, counts, findings, error);
}
