/*
 * Each copy of an inserted block gets one affine map. placementAt() builds the scale, rotation and
 * base point shift for a position in the array, and the INSERT's extrusion is applied on top; the
 * caller still has to add the placement of the surroundings.
 */
#include "insert_placement.h"

#include "angles.h"
#include "dxf_error.h"
#include "ocs.h"

namespace dxfprep {
namespace {

// More copies than this from a single INSERT are taken for a broken file.
constexpr long kMostArrayCopies = 1'000'000;

// The base point is sent through scale and rotation before it is subtracted, so that it lands on
// the insertion point. With scale 2, no rotation, base x 1 and insertion x 10, the origin is 8 and
// the base point goes to 8 + 2 = 10.
Affine placementAt(Vec3 insertionPoint, Vec3 scale, CosSin rotation,
                   Vec3 basePoint) {
  Affine local;
  local.ex = {rotation.c * scale.x, rotation.s * scale.x, 0};
  local.ey = {-rotation.s * scale.y, rotation.c * scale.y, 0};
  local.ez = {0, 0, scale.z};
  local.identity = false;
  Vec3 movedBase = local.linear(basePoint);
  local.origin = {insertionPoint.x - movedBase.x,
                  insertionPoint.y - movedBase.y,
                  insertionPoint.z - movedBase.z};
  return local;
}

}  // namespace

std::vector<Affine> insertPlacements(const Entity& insert, const Block& block) {
  Vec3 scale{insert.real(41, 1), insert.real(42, 1), insert.real(43, 1)};
  CosSin rotation = cosSinDegrees(insert.real(50, 0));
  // Counts of zero or less are raised to one, so an INSERT gives at least one copy.
  long columns = std::max(1L, insert.integer(70, 1));
  long rows = std::max(1L, insert.integer(71, 1));
  if (columns * rows > kMostArrayCopies) {
    throw errorAtLine(insert.line, "an INSERT array of " +
                                       std::to_string(columns) + " x " +
                                       std::to_string(rows) + " copies");
  }
  double columnSpacing = insert.real(44, 0);
  double rowSpacing = insert.real(45, 0);
  Affine toWorld = ocsToWorld(insert.extrusion());
  Vec3 point = insert.point(10);
  std::vector<Affine> placements;
  for (long row = 0; row < rows; ++row) {
    for (long column = 0; column < columns; ++column) {
      // The array runs along the rotated axes, unscaled.
      double dx = static_cast<double>(column) * columnSpacing;
      double dy = static_cast<double>(row) * rowSpacing;
      // With a rotation of 90 degrees and a column spacing of 5, the second column lies 5 above
      // the insertion point in y, not beside it in x.
      Vec3 at{point.x + rotation.c * dx - rotation.s * dy,
              point.y + rotation.s * dx + rotation.c * dy, point.z};
      placements.push_back(
          compose(toWorld, placementAt(at, scale, rotation, block.basePoint)));
    }
  }
  return placements;
}

}  // namespace dxfprep
