// The extents of the linework the machine gets, worked out as it is drawn,
// and the warning of linework that lies far from the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/dxf_error.h"
#include "base/shapes.h"

namespace dxfprep {

// A box of the plane; empty until a point is added.
struct Extents {
  Vec2 low{0, 0};
  Vec2 high{0, 0};
  bool empty = true;

  void add(Vec2 point) {
    // A point strictly inside moves no side: the common case, decided
    // without the library's minimum and maximum.
    if (!empty && low.x < point.x && point.x < high.x && low.y < point.y &&
        point.y < high.y) {
      return;
    }
    widen(point);
  }
  void add(const Extents& other);
  double width() const {
    return high.x - low.x;
  }
  double height() const {
    return high.y - low.y;
  }

 private:
  void widen(Vec2 point);
};

// The entity that a piece of linework is drawn for, as messages name it.
struct DrawnFor {
  std::string kind;
  std::string layer;
  InputPlace place;
  std::vector<std::string> blocks;  // the chain of blocks it is drawn through

  // 'LINE on layer "0" (line 12)', or (offset 1234) in a binary drawing,
  // with ', in the blocks ...' within blocks.
  std::string text() const;
};

// Passes every shape on to the output, and notes of each, a piece of
// linework, its box: the ends, vertices and centres, and where an arc
// (a polyline's bulges included) reaches farthest in x and y. Each piece
// costs the four sides of its box (32 bytes) for the warning of far
// linework; the rest is kept in constant memory: the box of all linework,
// the box of every position written (centres included) with the entity at
// each of its sides, and the three pieces that reach farthest out on each
// side. The warning is worked out in time linear in the pieces (nth_element).
class ExtentsSurvey : public ShapeSink {
 public:
  explicit ExtentsSurvey(ShapeSink& out);

  // The entity that the shapes which follow are drawn for; `blocks` is the
  // chain of blocks being drawn, read when a piece is noted.
  void drawing(const std::string& kind, const std::string& layer,
               InputPlace place, const std::vector<std::string>& blocks);

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

  // The box of all linework, arcs' bulges included.
  const Extents& extents() const {
    return extents_;
  }
  // Throws DxfError, naming the entity, where moving every position by
  // -offset would give a number that is not finite.
  void checkShift(Vec2 offset) const;
  // The warning of linework far from the rest, when all of it spans more
  // than 100 times what the central 98 % of the pieces' sides span.
  std::optional<std::string> farLinework();

 private:
  struct Piece {
    Extents box;
    long serial = 0;
    DrawnFor drawnFor;
  };
  void note(const Extents& box);
  void notePosition(Vec2 point);
  void remember(std::vector<Piece>& farthest, const Extents& box, int side);

  ShapeSink& out_;
  std::string kind_;
  std::string layer_;
  InputPlace place_;
  const std::vector<std::string>* blocks_ = nullptr;
  long pieces_ = 0;
  Extents extents_;
  Extents positions_;
  DrawnFor atPositionSide_[4];  // low x, high x, low y, high y
  std::vector<double> sidesX_;  // each piece's low and high x
  std::vector<double> sidesY_;
  std::vector<Piece> farthest_[4];  // on each side, farthest out first
};

// A number of the report as the DAT file would write it, without the zeros
// that end its decimals: "80", "12.5", "-0.00001".
std::string extentNumber(double value);
// "80 x 40": the width and height of the box.
std::string sizeText(const Extents& box);

// The box of the arc about `centre`, counter-clockwise from `startDegrees`
// to `endDegrees`: its ends and the points where it crosses the axes
// through its centre.
Extents arcExtents(Vec2 centre, double radius, double startDegrees,
                   double endDegrees);

// The box of the polyline segment from `from` to `to` with the bulge.
Extents bulgeExtents(Vec2 from, Vec2 to, double bulge);

}  // namespace dxfprep
