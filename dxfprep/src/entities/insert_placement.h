// Where each copy of a block that an INSERT draws goes.
#pragma once

#include "base/angles.h"
#include "dxf/block_table.h"
#include "dxf/entity.h"

namespace dxfprep {

// The copies of a block that an INSERT draws, one per column and row of its
// array, and where each goes in the coordinates of the INSERT's
// surroundings: the block's base point moved to the insertion point,
// scaled, rotated and taken out of the INSERT's object coordinate system.
class InsertArray {
 public:
  // Throws DxfError for an array of more than a million copies.
  InsertArray(const Entity& insert, const Block& block);
  long copies() const {
    return columns_ * rows_;
  }
  Affine placement(long copy) const;

 private:
  long columns_;
  long rows_;
  Vec3 scale_;
  CosSin rotation_;
  double columnSpacing_;
  double rowSpacing_;
  Affine toWorld_;
  Vec3 point_;
  Vec3 basePoint_;
};

// The number of copies alone, checked the same way.
long insertCopies(const Entity& insert);

}  // namespace dxfprep
