// Reading POLYLINE and LWPOLYLINE entities: flat, spatial and meshes.
#pragma once

#include <vector>

#include "curves/planar_mapper.h"
#include "dxf/entity.h"

namespace dxfprep {

// The widths of a flat polyline's segment, at its start and at its end.
struct SegmentWidths {
  double start = 0;
  double end = 0;
};

// What a POLYLINE or LWPOLYLINE entity draws, in its own coordinates.
struct PolylineShape {
  enum class Kind { flat, spatial, mesh };
  Kind kind = Kind::flat;
  Vec3 extrusion{0, 0, 1};  // flat polylines only
  std::vector<SourceVertex> path;
  // Flat polylines: the widths of the segment that starts at each vertex.
  std::vector<SegmentWidths> widths;
  bool closed = false;
  // Meshes: the visible edges, each once, as pairs of points.
  std::vector<std::pair<Vec3, Vec3>> edges;
};

// Reads the VERTEX entities after a POLYLINE up to its SEQEND.
PolylineShape readPolyline(const Entity& header, EntitySource& source);

// Throws ContradictoryGroups where its vertex count (90) is not the number
// of vertices it gives.
PolylineShape readLightweightPolyline(const Entity& entity);

}  // namespace dxfprep
