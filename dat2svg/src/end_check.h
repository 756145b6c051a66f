// Open ends and gaps: the ends of the line and arc records that no other
// end meets, and the open ends that another one comes close to.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "record.h"

// Names one end of a record: its line number, and 1 for the end, 0 for
// the start.
using EndCode = std::uint32_t;

constexpr EndCode endCodeOf(std::uint32_t lineNumber, bool atEnd) {
  return lineNumber << 1 | (atEnd ? 1 : 0);
}

constexpr std::uint32_t lineOf(EndCode code) {
  return code >> 1;
}

struct Gap {
  EndCode code;
  EndCode nearest;  // the nearest open end of another record
  double distance;
};

struct OpenEnds {
  std::vector<EndCode> ends;   // in increasing order
  std::vector<Gap> gaps;       // one per open end that has one, by code
  std::uint64_t gapCount = 0;  // pairs: two ends nearest to each other
                               // make one gap
  std::uint64_t leadEnds = 0;  // open ends taken for the free ends of leads
};

class EndCheck {
 public:
  void reserve(std::uint64_t records);

  // Takes the start and end of a line or arc record; circles have none.
  void add(std::uint32_t lineNumber, const Shape& shape);

  // An end is open when no other end, the record's own other end
  // included, meets it (both coordinates the same within the DAT file's
  // resolution, and for an arc's end within what the converter's
  // arithmetic may have moved it more: arcEndSlack). Two open ends of
  // different records closer than gap (in straight distance) make a gap.
  // Open ends among leadEnds (in increasing order) are counted as lead
  // ends instead, and make no gap. The ends taken are let go.
  OpenEnds finish(double gap, const std::vector<EndCode>& leadEnds = {});

 private:
#pragma pack(push, 4)
  // Packed: padding the code to eight bytes would make each end a sixth
  // larger, and a drawing holds up to two ends per record. The slack is
  // rounded up to a float: a bound needs no more digits.
  struct End {
    static constexpr unsigned dims = 2;
    double c[dims];
    EndCode code;
    float slack;
  };
#pragma pack(pop)

  void meetWithSlack();
  void findGaps(double gap, OpenEnds& found);

  std::vector<End> ends_;
  std::optional<Point> lastEnd_;  // of the record taken last
  float lastSlack_ = 0;
};
