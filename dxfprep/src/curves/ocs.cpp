/*
 * Builds a right-handed frame of unit axes around the extrusion, whose length does not matter.
 */
#include "curves/ocs.h"

#include <cmath>

#include "base/dxf_error.h"

namespace dxfprep {

Affine ocsToWorld(Vec3 extrusion) {
  if (extrusion.x == 0 && extrusion.y == 0 && extrusion.z > 0) {
    return {};
  }
  if (length(extrusion) == 0) {
    throw DxfError("an extrusion direction of length zero");
  }
  Vec3 axisZ = normalized(extrusion);
  constexpr double nearPole = 1.0 / 64.0;
  // Near the pole world Z is almost parallel to axisZ and their cross product nearly vanishes, so
  // world Y serves: (0, 0, -1) gives axisX (-1, 0, 0).
  Vec3 reference =
      (std::fabs(axisZ.x) < nearPole && std::fabs(axisZ.y) < nearPole)
          ? Vec3{0, 1, 0}
          : Vec3{0, 0, 1};
  Vec3 axisX = normalized(cross(reference, axisZ));
  Vec3 axisY = normalized(cross(axisZ, axisX));
  Affine result;
  result.ex = axisX;
  result.ey = axisY;
  result.ez = axisZ;
  result.identity = false;
  return result;
}

}  // namespace dxfprep
