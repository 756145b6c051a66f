/*
 * Turns an INSERT's groups into one affine map per array copy. The constructor reads the groups
 * once and checks the array's size, so placement() only does arithmetic on stored values. Each map
 * scales, then rotates, then moves, and last goes from object to world coordinates.
 */
#include "entities/insert_placement.h"

#include "base/dxf_error.h"
#include "curves/ocs.h"

namespace dxfprep {
namespace {

// More copies than this from a single INSERT are taken for a broken file.
constexpr long mostArrayCopies = 1'000'000;

Affine placementAt(Vec3 insertionPoint, Vec3 scale, CosSin rotation,
                   Vec3 basePoint) {
  Affine local;
  local.ex = {rotation.c * scale.x, rotation.s * scale.x, 0};
  local.ey = {-rotation.s * scale.y, rotation.c * scale.y, 0};
  local.ez = {0, 0, scale.z};
  local.identity = false;
  Vec3 movedBase = local.linear(basePoint);
  // Puts the base point exactly on the insertion point: with base x 1, scale 2, no rotation and
  // insertion x 10, the origin is 8, and 1 maps to 2 + 8 = 10.
  local.origin = {insertionPoint.x - movedBase.x,
                  insertionPoint.y - movedBase.y,
                  insertionPoint.z - movedBase.z};
  return local;
}

}  // namespace

long insertCopies(const Entity& insert) {
  // A count of zero or less is taken as 1.
  long columns = std::max(1L, insert.integer(70, 1));
  long rows = std::max(1L, insert.integer(71, 1));
  // Each count checked alone first, so that the product cannot overflow.
  if (columns > mostArrayCopies || rows > mostArrayCopies ||
      columns * rows > mostArrayCopies) {
    throw errorAt(insert.place, "an INSERT array of " +
                                    std::to_string(columns) + " x " +
                                    std::to_string(rows) + " copies");
  }
  return columns * rows;
}

InsertArray::InsertArray(const Entity& insert, const Block& block)
    : columns_(std::max(1L, insert.integer(70, 1))),
      rows_(insertCopies(insert) / columns_),
      scale_{insert.real(41, 1), insert.real(42, 1), insert.real(43, 1)},
      rotation_(cosSinDegrees(insert.real(50, 0))),
      columnSpacing_(insert.real(44, 0)),
      rowSpacing_(insert.real(45, 0)),
      toWorld_(ocsToWorld(insert.extrusion())),
      point_(insert.point(10)),
      basePoint_(block.basePoint) {}

Affine InsertArray::placement(long copy) const {
  // The array runs along the rotated axes, unscaled.
  double dx = static_cast<double>(copy % columns_) * columnSpacing_;
  // Copies run along a row first: with 3 columns, copy 4 is column 1, row 1.
  double dy = static_cast<double>(copy / columns_) * rowSpacing_;
  Vec3 at{point_.x + rotation_.c * dx - rotation_.s * dy,
          point_.y + rotation_.s * dx + rotation_.c * dy, point_.z};
  return compose(toWorld_, placementAt(at, scale_, rotation_, basePoint_));
}

}  // namespace dxfprep
