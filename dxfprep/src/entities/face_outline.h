// SOLID, TRACE and 3DFACE entities: their corners in order round the
// outline, and which of its edges are seen.
#pragma once

#include <vector>

#include "base/geometry.h"
#include "dxf/entity.h"

namespace dxfprep {

// The outline of a SOLID, TRACE or 3DFACE: its distinct corners in order
// round it (corners that repeat the one before, as a triangle's fourth
// does, dropped), each with whether the edge from it to the next is seen.
// A SOLID's and a TRACE's corners are in the entity's own coordinates
// (group 210), a 3DFACE's in world coordinates.
struct FaceOutline {
  std::vector<Vec3> corners;
  std::vector<bool> seen;
  bool inObjectCoordinates = false;
  Vec3 extrusion{0, 0, 1};
};

bool isFaceKind(const std::string& kind);

FaceOutline faceOutline(const Entity& entity);

// The runs of seen edges, each a path of corners from one unseen edge to
// the next; a run holds at least two corners. Where every edge is seen and
// there are three corners or more, the one run is the whole outline and
// `closed` is set.
std::vector<std::vector<Vec3>> seenRuns(const FaceOutline& outline,
                                        bool& closed);

}  // namespace dxfprep
