// An entity's object coordinate system, by DXF's arbitrary-axis algorithm.
#pragma once

#include "base/geometry.h"

namespace dxfprep {

// The map from an entity's object coordinate system to world coordinates,
// by the arbitrary-axis algorithm of DXF. An extrusion of (0, 0, 1) gives
// the identity, so that such entities keep their numbers exactly.
Affine ocsToWorld(Vec3 extrusion);

}  // namespace dxfprep
