// The geometry the picture needs: how far each element reaches and how
// an arc record becomes pieces that an SVG path can draw.
#pragma once

#include <vector>

#include "output/dat_format.h"
#include "record.h"

// Within the DAT file's resolution (datResolution), allowing for the binary
// rounding of both values (38.00000 - 37.99999 is a little more than 1e-5 in
// doubles); never more than sameReach apart.
bool sameCoordinate(double a, double b);
constexpr double sameReach = 2 * datResolution;

// Both coordinates the same within the resolution.
bool meets(Point a, Point b);
// The same with slack more on each coordinate: what the converter's
// arithmetic may have moved the two ends (arcEndSlack).
bool meetsWithin(Point a, Point b, double slack);

// The cell of a value, so that the same values are found without
// comparing every two: two values in one cell are always the same (below
// 2^36 the cells are 2^-17 wide, less than the resolution; beyond, where
// doubles lie further apart, each value is a cell of its own), and the
// values the same as v lie in the cells from that of v - sameReach to
// that of v + sameReach, at most seven of them. Inline and without a
// call to floor: the check takes the cells of every end many times.
inline double sameCell(double v) {
  if (!(v > -0x1p36 && v < 0x1p36)) {
    return v;
  }
  // Scaling by a power of two is exact, and so is the whole part of a
  // value below 2^53.
  double scaled = v * 0x1p17;
  auto whole = static_cast<double>(static_cast<long long>(scaled));
  return (whole > scaled ? whole - 1 : whole) * 0x1p-17;
}

struct Bounds {
  bool empty = true;
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;

  void include(Point p);
};

double arcRadius(const ArcShape& arc);

// The angle swept from start to end in the arc's turn, in (0, 2 pi]: an
// end point on the start's ray, the start point itself included, closes
// a full turn.
double arcSweep(const ArcShape& arc);

// One SVG elliptical-arc command of radius arcRadius, ending at end.
struct ArcPiece {
  Point end;
  bool largeArc;
};

// An arc of more than three quarter turns is drawn as two halves: a
// single SVG arc between nearly coincident points would leave the renderer
// to guess the circle from a chord of almost no length. No pieces means
// the radius is 0 and the record is drawn as a straight join.
std::vector<ArcPiece> arcPieces(const ArcShape& arc);

void includeShape(Bounds& bounds, const Shape& shape);

// Where the machine starts and ends a record: a line and an arc at their
// start and end points, a circle at its rightmost point.
Point startOf(const Shape& shape);
Point endOf(const Shape& shape);

// The length of the path the record cuts: an arc's radius times its sweep,
// a circle's whole circumference. In long double: a record the picture
// holds may be longer than the largest double (a circle of radius 8e307).
long double lengthOf(const Shape& shape);

// The distance between two points, in long double for the same reason.
long double distanceOf(Point a, Point b);

// The unit vector along the arc at its start, the way it runs.
Point startDirection(const ArcShape& arc);
