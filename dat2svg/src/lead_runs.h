// Leads told from open ends: the records that run into a closed loop of
// records or out of it, as dxfprep writes a contour's lead-in and lead-out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "end_check.h"
#include "record.h"

// Takes the records in the order of the file. A loop is a run of records,
// each starting where the one before it ends, whose last end meets its
// first start (a single arc that comes back to its start is one too). The
// record right before a loop that ends at the loop's start is its lead-in,
// and the record right after it that starts at the loop's end its
// lead-out; their other ends, the lead-in's start and the lead-out's end,
// are lead ends. Nothing else is asked of a lead: its length, its angle
// and the side of the loop its free end lies on are not looked at.
class LeadRuns {
 public:
  void add(std::uint32_t lineNumber, const Shape& shape);

  // The lead ends, in increasing order; the records taken are let go.
  std::vector<EndCode> finish();

 private:
  struct RunStart {
    Point at;
    double slack;
    std::uint32_t lineNumber;
  };

  // The first two records of the run that the record taken last ends.
  std::optional<RunStart> first_;
  std::optional<RunStart> second_;
  std::optional<Point> lastEnd_;
  double lastSlack_ = 0;
  bool closedLast_ = false;  // the record taken last closed a loop
  std::vector<EndCode> leadEnds_;
};
