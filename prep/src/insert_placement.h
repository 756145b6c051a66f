#pragma once

#include <vector>

#include "block_table.h"
#include "entity.h"

namespace dxfprep {

// Where each copy of a block that an INSERT draws goes, in the coordinates
// of the INSERT's surroundings: its base point moved to the insertion point,
// scaled, rotated, taken out of the INSERT's object coordinate system, and
// repeated for every column and row of an array.
std::vector<Affine> insertPlacements(const Entity& insert, const Block& block);

}  // namespace dxfprep
