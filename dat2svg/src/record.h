// The drawing elements that a DAT file describes, one per record.
#pragma once

#include <variant>

struct Point {
  double x;
  double y;
};

enum class Turn { counterClockwise, clockwise };

struct LineShape {
  Point start;
  Point end;
};

// The arc runs from start to end around centre in the given turn; its
// radius is the distance from the centre to the start point.
struct ArcShape {
  Point centre;
  Point start;
  Point end;
  Turn turn;
};

// The radius is kept as written, sign included: a drawing uses its size.
struct CircleShape {
  Point centre;
  double radius;
};

using Shape = std::variant<LineShape, ArcShape, CircleShape>;
