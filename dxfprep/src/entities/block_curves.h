// The curves of blocks approximated once in the block's own coordinates and
// placed for each reference whose placement keeps their shape.
#pragma once

#include <compare>
#include <map>
#include <optional>

#include "curves/curve_entities.h"
#include "dxf/entity.h"

namespace dxfprep {

// A placement keeps shapes where, seen from above, it is a turn, a uniform
// scale (perhaps mirrored) and a move, and the height of a point does not
// move it: there the placed approximation of a curve is the approximation
// of the placed curve, within the tolerance scaled by the same factor.
// Other placements (non-uniform scales, tilted planes) take the plain path.
//
// An approximation is made within the tolerance divided by the scale (held
// to 30 bits, so that the turns of one scale share it) and kept by the
// entity's place in the input and that tolerance. It serves only where
// neither it nor the placed curve comes near the finest tolerance their
// coordinates can carry, which the plain path would have raised; where it
// cannot be made (a curve refused) or is mended (a spline whose groups
// contradict each other, with a warning each time it is drawn), the plain
// path makes it and says why. At most mostHeldVertices vertices are kept,
// so that a drawing of many scales stays bounded in memory; past them the
// curves are approximated as if there were no cache.
class BlockCurves {
 public:
  static constexpr size_t mostHeldVertices = 1'000'000;

  // The outline of the curve entity of a block placed by `placement`, made
  // from its approximation in the block's coordinates; nothing where that
  // is not to be used.
  std::optional<CurveOutline> placed(const Entity& entity,
                                     const Affine& placement,
                                     const PlanarMapper& mapper,
                                     double tolerance);

 private:
  struct Key {
    long place;  // the line or offset of the entity in the input
    double tolerance;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    bool usable = false;
    CurveOutline outline;
    // Beyond this no point of the curve lies, in either coordinate.
    double reach = 0;
  };

  std::map<Key, Entry> entries_;
  size_t heldVertices_ = 0;
};

}  // namespace dxfprep
