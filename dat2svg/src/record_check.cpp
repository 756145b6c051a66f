#include "record_check.h"

#include "companion_output/progress_line.h"
#include "foreign_input.h"
#include "lead_runs.h"
#include "output/dat_format.h"
#include "record_parser.h"
#include "svg_writer.h"

namespace {

struct KindCounts {
  std::uint64_t lines = 0;
  std::uint64_t arcs = 0;
  std::uint64_t circles = 0;
};

// As many records of each kind as there can be, from the first letter of
// each line alone: room for them is made before they are read, so that
// it never has to grow (and be held twice while it moves).
//
// A file that is no DAT file (a DXF drawing given by mistake) is refused
// on its first lines: its millions of lines are not records to report.
void refuseForeign(const DatInput& input, const LineReader& reader) {
  if (std::optional<std::string> reason = foreignInput(reader.head())) {
    throw ReadError(input.name() + ": not a DAT file: " + *reason);
  }
}

void countKinds(DatInput& input, KindCounts& counts) {
  LineReader reader = input.read();
  std::string_view line;
  while (reader.next(line)) {
    if (reader.lineNumber() == 2) {
      refuseForeign(input, reader);
    }
    if (line.empty()) {
      continue;
    }
    counts.lines += line.front() == lineRecordKind;
    counts.arcs += line.front() == arcRecordKind;
    counts.circles += line.front() == circleRecordKind;
  }
  if (reader.lineNumber() < 2) {
    refuseForeign(input, reader);
  }
  input.finishReading(reader);
}

void checkEnds(DatInput& input, const KindCounts& counts,
               const CheckRules& rules, Messages& messages,
               CheckFindings& findings) {
  EndCheck ends;
  LeadRuns leads;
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
      throw ReadError(input.name() + ':' + std::to_string(reader.lineNumber()) +
                      ": too large for a picture: " + std::string(line));
    }
    ends.add(reader.lineNumber(), *parsed.shape);
    if (rules.leads) {
      leads.add(reader.lineNumber(), *parsed.shape);
    }
  }
  input.finishReading(reader);
  findings.openEnds = ends.finish(rules.gap, leads.finish());
}

// A record drawn twice has its ends met by its twin's, so only records
// without an open end need be compared.
void checkDoubles(DatInput& input, const KindCounts& counts,
                  CheckFindings& findings) {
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
  input.finishReading(reader);
  findings.drawnTwice = doubles.finish();
}

}  // namespace

bool CheckFindings::noRecords() const {
  return summary.lines == 0 && summary.arcs == 0 && summary.circles == 0;
}

bool CheckFindings::anyFound() const {
  return noRecords() || !openEnds.ends.empty() || !drawnTwice.empty() ||
         summary.zeroLength > 0 || summary.lines > mostNumberedRecords ||
         summary.arcs > mostNumberedRecords ||
         summary.circles > mostNumberedRecords;
}

void checkRecords(DatInput& input, const CheckRules& rules, Messages& messages,
                  CheckFindings& findings) {
  KindCounts counts;
  companion::ProgressLine::setStep("reading 1 of 4 (counting)");
  countKinds(input, counts);
  companion::ProgressLine::setStep("reading 2 of 4 (ends)");
  checkEnds(input, counts, rules, messages, findings);
  companion::ProgressLine::setStep("reading 3 of 4 (doubles)");
  checkDoubles(input, counts, findings);
}
