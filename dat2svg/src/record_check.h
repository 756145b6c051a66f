// The check of the records that the machine will get, made before the
// picture is drawn: each reading of the file takes what one step needs,
// so that only a few numbers per record are held at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "dat_input.h"
#include "double_check.h"
#include "end_check.h"
#include "messages.h"
#include "record_summary.h"

struct CheckFindings {
  RecordSummary summary;
  std::uint64_t badLines = 0;
  OpenEnds openEnds;
  std::vector<DrawnTwice> drawnTwice;

  // A file without records has nothing to cut: a finding of its own.
  bool noRecords() const;
  // Whether anything the machine should not get was found.
  bool anyFound() const;
};

struct CheckRules {
  double gap = 0.01;
  bool leads = false;  // tell the free ends of leads from open ends
};

// Reads the file three times: to count the records of each kind, to sum
// them up and find the open ends, and to find the records drawn twice
// among those without one. Each line that is not a record is reported as
// it is met. Throws ReadError when the file cannot be read through, or when
// a record takes the drawing past what a picture can hold.
void checkRecords(DatInput& input, const CheckRules& rules, Messages& messages,
                  CheckFindings& findings);
