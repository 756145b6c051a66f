/*
 * Checks an input's records, then reads it once more to draw them. The check comes first because
 * the writer is given the bounds of the whole drawing when it is made, and because each record is
 * drawn with findings that depend on the others. In the drawing loop the reader and the findings
 * walk go forward in step, joined by the line number.
 */
#include "check_and_draw.h"

#include "check_report.h"
#include "companion_output/progress_line.h"
#include "record_parser.h"
#include "svg_writer.h"

namespace {

// The last reading: each record drawn with what the check found on it,
// and listed when asked for.
void drawRecords(DatInput& input, SvgWriter& writer,
                 const CheckFindings& findings, Messages* listing) {
  FindingsWalk walk(findings);
  LineReader reader = input.read();
  std::string_view line;
  while (reader.next(line)) {
    ParsedLine parsed = parseRecordLine(line);
    if (!parsed.shape) {
      continue;
    }
    RecordFindings found = walk.at(reader.lineNumber(), *parsed.shape);
    writer.record(*parsed.shape, line, found.marks());
    if (listing) {
      reportRecord(*listing, input.name(), reader.lineNumber(), line,
                   *parsed.shape, found);
    }
  }
  // The loop ends alike at the end of the file and on a failed read; this call throws on the
  // failure.
  input.finishReading(reader);
}

}  // namespace

void checkAndDraw(DatInput& input, const Options& options,
                  std::string_view title, std::ostream& picture,
                  Messages& messages, CheckFindings& findings) {
  checkRecords(input, {options.gap, options.leads}, messages, findings);
  SvgWriter writer(picture, findings.summary.bounds, title,
                   {options.arrows, options.moves});
  companion::ProgressLine::setStep("reading 4 of 4 (drawing)");
  drawRecords(input, writer, findings, options.check ? &messages : nullptr);
  if (options.check && findings.noRecords()) {
    messages.line({input.name(), ": no records: nothing to cut"});
  }
  writer.finish();
}
