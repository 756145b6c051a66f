/*
 * Turns the check's results into lines of text. A walk goes once through the sorted lists of open
 * ends, gaps and repeats and gathers what belongs to one record; that bundle gives both the marks
 * in the picture and the lines listed for the record. The summary takes its totals straight from
 * the findings and needs no walk. Coordinates, gaps and sums pass through one formatter, so that
 * they read alike.
 */
#include "check_report.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "companion_output/grouped_number.h"
#include "output/dat_format.h"

namespace {

// Counts with their thousands set apart, as dxfprep writes them.
std::string grouped(std::uint64_t count) {
  return companion::groupedNumber(static_cast<long long>(count));
}

// Only a count of 1 takes the singular: "1 gap", but "0 gaps".
std::string countText(std::uint64_t count, const char* one, const char* many) {
  return grouped(count) + ' ' + (count == 1 ? one : many);
}

std::string pointText(Point p) {
  return fixedText(p.x) + ' ' + fixedText(p.y);
}

void reportOpenEnd(Messages& messages, const std::string& where, Point at,
                   const Gap* gap, std::string_view text) {
  std::string near;
  if (gap) {
    // The low bit of an end code is 1 for a record's end and 0 for its start.
    near = ", a gap of " + fixedText(gap->distance) + " to the " +
           (gap->nearest & 1 ? "end" : "start") + " of line " +
           std::to_string(lineOf(gap->nearest));
  }
  messages.line({where, "open end at ", pointText(at), near, ": ", text});
}

// A sum of lengths, each of a record the picture holds: within a long
// double on the machines that have a wider one than a double; where the two
// are one, a sum past the largest is said to be so, never printed as inf.
std::string sumText(long double value) {
  if (std::isfinite(value)) {
    return fixedText(value);
  }
  return "more than " + fixedText(std::numeric_limits<long double>::max());
}

void reportWrapped(Messages& messages, const std::string& name,
                   std::uint64_t count, const char* kind) {
  if (count > mostNumberedRecords) {
    messages.line({name, ": ", grouped(count), " ", kind,
                   " records: their numbers pass ",
                   grouped(mostNumberedRecords), " and wrap"});
  }
}

}  // namespace

// The iterators, and the pointers handed out later, lead into the findings, which must outlive the
// walk and keep their lists unchanged. A second pass needs a new walk.
FindingsWalk::FindingsWalk(const CheckFindings& findings)
    : nextOpen_(findings.openEnds.ends.begin()),
      endOpen_(findings.openEnds.ends.end()),
      nextGap_(findings.openEnds.gaps.begin()),
      endGap_(findings.openEnds.gaps.end()),
      nextTwice_(findings.drawnTwice.begin()),
      endTwice_(findings.drawnTwice.end()) {}

RecordFindings FindingsWalk::at(std::uint32_t lineNumber, const Shape& shape) {
  RecordFindings found;
  while (nextOpen_ != endOpen_ && lineOf(*nextOpen_) <= lineNumber) {
    if (lineOf(*nextOpen_) == lineNumber) {
      (*nextOpen_ & 1 ? found.openEnd : found.openStart) = true;
    }
    ++nextOpen_;
  }
  while (nextGap_ != endGap_ && lineOf(nextGap_->code) <= lineNumber) {
    if (lineOf(nextGap_->code) == lineNumber) {
      (nextGap_->code & 1 ? found.endGap : found.startGap) = &*nextGap_;
    }
    ++nextGap_;
  }
  while (nextTwice_ != endTwice_ && nextTwice_->lineNumber <= lineNumber) {
    if (nextTwice_->lineNumber == lineNumber) {
      found.drawnTwice = &*nextTwice_;
    }
    ++nextTwice_;
  }
  // Worked out from the shape, as the summary holds only a count of these.
  found.zeroLength = isZeroLength(shape);
  return found;
}

std::string fixedText(long double value) {
  char buffer[64];
  // As many decimals as the DAT file writes; beyond a thousand million
  // millions they mean nothing.
  std::snprintf(buffer, sizeof buffer,
                std::fabs(value) < 1e15L ? "%.*Lf" : "%.*Le", realFieldDecimals,
                value);
  std::string text = buffer;
  // Text of nothing but zeros, a point and a sign is a zero: -0.000001 is printed as "-0.00000"
  // and returned as "0.00000", while "-0.00001" keeps its sign.
  if (text.find_first_not_of("-0.") == std::string::npos) {
    return text.front() == '-' ? text.substr(1) : text;
  }
  return text;
}

void reportRecord(Messages& messages, const std::string& name,
                  std::uint32_t lineNumber, std::string_view text,
                  const Shape& shape, const RecordFindings& found) {
  std::string where = name + ':' + std::to_string(lineNumber) + ": ";
  if (found.openStart) {
    reportOpenEnd(messages, where, startOf(shape), found.startGap, text);
  }
  if (found.openEnd) {
    reportOpenEnd(messages, where, endOf(shape), found.endGap, text);
  }
  if (found.drawnTwice) {
    messages.line({where, "drawn twice, as on line ",
                   std::to_string(found.drawnTwice->earlierLine), ": ", text});
  }
  if (found.zeroLength) {
    messages.line({where, "zero length: ", text});
  }
}

void reportSummary(Messages& messages, const std::string& name,
                   const CheckFindings& findings, double gap, bool moves,
                   bool leads) {
  const RecordSummary& s = findings.summary;
  messages.line({name, ": ", grouped(s.lines), " L, ", grouped(s.arcs),
                 " A and ", grouped(s.circles), " C records"});
  if (findings.badLines > 0) {
    messages.line({name, ": ", countText(findings.badLines, "line", "lines"),
                   " left out"});
  }
  // An empty box has no extents to print; the counts and the length are printed even so.
  if (!s.bounds.empty) {
    messages.line({name, ": extents x ", fixedText(s.bounds.minX), " to ",
                   fixedText(s.bounds.maxX), ", y ", fixedText(s.bounds.minY),
                   " to ", fixedText(s.bounds.maxY)});
  }
  messages.line({name, ": length to cut ", sumText(s.length)});
  // Lead ends were taken out of the open ends before, so the two counts do not overlap. Two ends
  // that are each other's nearest count as one gap, so there may be fewer gaps here than record
  // lines that name one.
  messages.line(
      {name, ": ",
       countText(findings.openEnds.ends.size(), "open end", "open ends"),
       leads ? ", " + countText(findings.openEnds.leadEnds, "lead end",
                                "lead ends")
             : std::string(),
       ", ", countText(findings.openEnds.gapCount, "gap", "gaps"),
       " closer than ", fixedText(gap), ", ",
       grouped(findings.drawnTwice.size()), " drawn twice, ",
       grouped(s.zeroLength), " of zero length"});
  reportWrapped(messages, name, s.lines, "L");
  reportWrapped(messages, name, s.arcs, "A");
  reportWrapped(messages, name, s.circles, "C");
  if (moves) {
    messages.line({name, ": ", countText(s.moves, "move", "moves"),
                   " between the records, ", sumText(s.moveLength), " long"});
  }
}
