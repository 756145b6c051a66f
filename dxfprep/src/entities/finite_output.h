// The check that no number that is not finite reaches an output.
#pragma once

#include <string>
#include <vector>

#include "base/dxf_error.h"
#include "base/shapes.h"

namespace dxfprep {

// The gate every shape passes on its way to the output: a coordinate,
// radius, angle or bulge that is not a finite number (the arithmetic of
// placement, scale, units or approximation went beyond the range of a
// double) throws DxfError naming the entity being drawn, its line and the
// chain of blocks it is drawn through, so that no output, prepared drawing
// or DAT file, ever holds a number that cannot be read back.
class FiniteOutput : public ShapeSink {
 public:
  FiniteOutput(ShapeSink& out, const std::vector<std::string>& openBlocks);

  // The entity that the shapes which follow are drawn for.
  void setEntity(const std::string& kind, InputPlace place) {
    kind_ = kind;
    place_ = place;
  }

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  void check(Vec2 point) const;
  void check(double value, const char* what) const;

  ShapeSink& out_;
  const std::vector<std::string>& openBlocks_;
  std::string kind_;
  InputPlace place_;
};

}  // namespace dxfprep
