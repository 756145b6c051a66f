// The bound on the size of the output (--max-entities), kept as the
// entities are written.
#pragma once

#include <string>
#include <vector>

#include "base/dxf_error.h"
#include "base/shapes.h"
#include "entities/block_count.h"

namespace dxfprep {

// The bound on the size of the output: each entity written counts one, each
// vertex of a polyline one more, so that neither nested blocks nor curves
// make an output without end. Passes everything on to the real output until
// the bound would be passed, then throws DxfError naming the line of the
// entity being drawn and the chain of blocks it is drawn through.
class EntityBudget : public ShapeSink {
 public:
  EntityBudget(ShapeSink& out, long long most,
               const std::vector<std::string>& openBlocks);

  long long most() const {
    return most_;
  }
  EntityCount left() const {
    return left_;
  }
  // Throws, as passing the bound does, unless `count` more fit.
  void ensureRoom(EntityCount count) const;
  // The place that a message names: the entity now being converted.
  void setPlace(InputPlace place) {
    place_ = place;
  }

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  void spend(EntityCount count);

  ShapeSink& out_;
  long long most_;
  EntityCount left_;
  const std::vector<std::string>& openBlocks_;
  InputPlace place_;
};

}  // namespace dxfprep
