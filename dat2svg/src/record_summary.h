// What the whole file adds up to: the count of each kind, the reach of
// the drawing, the length to cut and the moves between the records.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry.h"
#include "output/dat_format.h"
#include "record.h"

// The machine numbers each kind on its own: past this many, the numbers
// wrap.
constexpr std::uint64_t mostNumberedRecords = mostRecordNumber;

// A line whose ends meet, an arc without radius or whose ends meet the
// short way round, a circle without radius.
bool isZeroLength(const Shape& shape);

struct RecordSummary {
  std::uint64_t lines = 0;
  std::uint64_t arcs = 0;
  std::uint64_t circles = 0;
  std::uint64_t zeroLength = 0;
  Bounds bounds;
  long double length = 0;
  std::uint64_t moves = 0;  // between records that do not follow on
  long double moveLength = 0;

  void add(const Shape& shape);

 private:
  std::optional<Point> lastEnd_;
};
