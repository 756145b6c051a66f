/*
 * Charges each shape against a running remainder before handing it to the wrapped sink. Because
 * the check comes before both the subtraction and the forwarding, a shape that doesn't fit is
 * never written and leaves the remainder as it was.
 */
#include "entities/entity_budget.h"

#include "base/dxf_error.h"

namespace dxfprep {

EntityBudget::EntityBudget(ShapeSink& out, long long most,
                           const std::vector<std::string>& openBlocks)
    : out_(out),
      most_(most),
      left_(static_cast<EntityCount>(most)),
      openBlocks_(openBlocks) {}

void EntityBudget::spend(EntityCount count) {
  ensureRoom(count);
  left_ -= count;
}

// A count equal to the remainder still fits: with 5 left, a polyline of 4 vertices passes and one
// of 5 throws.
void EntityBudget::ensureRoom(EntityCount count) const {
  if (count <= left_) {
    return;
  }
  // The block chain is held by reference, so it is read as it stands when the bound is met.
  std::string where = openBlocks_.empty() ? ""
                                          : ", drawing the blocks " +
                                                blockChainText(openBlocks_);
  throw errorAt(place_, "the output would hold more than " +
                            std::to_string(most_) +
                            " entities and vertices (--max-entities)" + where);
}

void EntityBudget::line(Vec2 start, Vec2 end) {
  spend(1);
  out_.line(start, end);
}

void EntityBudget::arc(Vec2 centre, double radius, double startDegrees,
                       double endDegrees) {
  spend(1);
  out_.arc(centre, radius, startDegrees, endDegrees);
}

void EntityBudget::circle(Vec2 centre, double radius) {
  spend(1);
  out_.circle(centre, radius);
}

void EntityBudget::polyline(const std::vector<PolyVertex>& vertices,
                            bool closed) {
  // A closed polyline costs the same as an open one: 4 vertices take 5.
  spend(1 + vertices.size());
  out_.polyline(vertices, closed);
}

}  // namespace dxfprep
