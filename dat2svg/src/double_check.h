// Records drawn twice: the same geometry as an earlier record, either way
// round, every coordinate within the DAT file's resolution.
#pragma once

#include <cstdint>
#include <vector>

#include "record.h"

struct DrawnTwice {
  std::uint32_t lineNumber;
  std::uint32_t earlierLine;  // a record of the same geometry before it
};

class DoubleCheck {
 public:
  void reserve(std::uint64_t lines, std::uint64_t arcs, std::uint64_t circles);

  // An arc whose ends meet and that runs more than half a turn is taken
  // as the circle it cuts.
  void add(std::uint32_t lineNumber, const Shape& shape);

  // Each record that repeats an earlier one, in the order of the file.
  // The records taken are let go.
  std::vector<DrawnTwice> finish();

 private:
#pragma pack(push, 4)
  // Packed, as a drawing holds one of these per record.
  // A line's ends in the order of x, then y.
  struct LineKey {
    static constexpr unsigned dims = 4;
    double c[dims];
    std::uint32_t lineNumber;
  };
  // The centre, then the ends in counter-clockwise order.
  struct ArcKey {
    static constexpr unsigned dims = 6;
    double c[dims];
    std::uint32_t lineNumber;
  };
  // The centre and the radius's size.
  struct CircleKey {
    static constexpr unsigned dims = 3;
    double c[dims];
    std::uint32_t lineNumber;
  };
#pragma pack(pop)

  std::vector<LineKey> lines_;
  std::vector<ArcKey> arcs_;
  std::vector<CircleKey> circles_;
};
