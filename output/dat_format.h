// The DAT record layout: the kinds of record, their fields, the width and
// decimals of each field, their numbering, and the record a polyline segment
// becomes. The converter writes by it, dxfprep counts by it, dat2svg reads by
// it; no other file states any of it.
#pragma once

#include <cstddef>

// Each record is one line: the kind letter, the number, '=', the fields
// separated by commas, CR LF.
//   L  1=x1,y1,x2,y2            from the start point to the end point
//   A  1=cx,cy,x1,y1,x2,y2,N    about the centre, from start to end, and
//                               the way it runs: N or S
//   C  1=cx,cy,r                the centre and the radius
constexpr char lineRecordKind = 'L';
constexpr char arcRecordKind = 'A';
constexpr char circleRecordKind = 'C';
constexpr std::size_t lineRecordFields = 4;
constexpr std::size_t arcRecordFields = 7;  // six reals and the letter
constexpr std::size_t circleRecordFields = 3;

// The letter that ends an A record: which way the arc runs from its start
// point to its end point.
enum class ArcDirection : char {
  counterClockwise = 'N',
  clockwise = 'S',
};

// Each kind is numbered on its own from 1, as "%3d" writes it, in 16 bits:
// mostRecordNumber is followed by -32768.
constexpr int numberFieldWidth = 3;
constexpr int mostRecordNumber = 32767;

// Every real as "%11.5f" writes it: five decimals, so values closer than
// the resolution are written as the same.
constexpr int realFieldWidth = 11;
constexpr int realFieldDecimals = 5;
constexpr double datResolution = 1e-5;

// A polyline segment is shaped by the bulge of its start vertex: exactly
// zero, negative zero included, makes an L record; any other bulge an A
// record that runs counter-clockwise when it is positive, else clockwise.
constexpr bool segmentIsStraight(double bulge) {
  return bulge == 0.0;
}
constexpr ArcDirection segmentDirection(double bulge) {
  return bulge > 0 ? ArcDirection::counterClockwise : ArcDirection::clockwise;
}
