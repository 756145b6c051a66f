// The check in words: a line for each finding on a record, as the drawing
// reaches it, and the summary of the whole file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages.h"
#include "record_check.h"
#include "svg_writer.h"

// What the check found on one record.
struct RecordFindings {
  bool openStart = false;
  bool openEnd = false;
  const Gap* startGap = nullptr;
  const Gap* endGap = nullptr;
  const DrawnTwice* drawnTwice = nullptr;
  bool zeroLength = false;

  RecordMarks marks() const {
    return {drawnTwice != nullptr, openStart, openEnd};
  }
};

// Hands out the findings record by record, in the order of the file.
class FindingsWalk {
 public:
  explicit FindingsWalk(const CheckFindings& findings);

  // Line numbers must come in increasing order.
  RecordFindings at(std::uint32_t lineNumber, const Shape& shape);

 private:
  std::vector<EndCode>::const_iterator nextOpen_;
  std::vector<EndCode>::const_iterator endOpen_;
  std::vector<Gap>::const_iterator nextGap_;
  std::vector<Gap>::const_iterator endGap_;
  std::vector<DrawnTwice>::const_iterator nextTwice_;
  std::vector<DrawnTwice>::const_iterator endTwice_;
};

// Five decimals, as the DAT file writes them, for values below 10^15 (in
// the exponent form beyond); no minus sign on a zero.
std::string fixedText(long double value);
inline std::string fixedText(double value) {
  return fixedText(static_cast<long double>(value));
}

// A line for each finding: open ends (with the gap to the nearest end of
// another record, if there is one), a repeat of an earlier record, no
// length; each names the file and line and quotes the record.
void reportRecord(Messages& messages, const std::string& name,
                  std::uint32_t lineNumber, std::string_view text,
                  const Shape& shape, const RecordFindings& found);

// The counts, the extents, the length to cut and what the check found
// in all (the lead ends among them when leads are told apart); the moves
// between the records when asked for.
void reportSummary(Messages& messages, const std::string& name,
                   const CheckFindings& findings, double gap, bool moves,
                   bool leads);
