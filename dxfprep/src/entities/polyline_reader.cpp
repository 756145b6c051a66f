#include "entities/polyline_reader.h"

#include <algorithm>
#include <set>

#include "base/counts_in_words.h"
#include "base/dxf_error.h"

namespace dxfprep {
namespace {

constexpr long closedFlag = 1;
constexpr long spatialFlag = 8;
constexpr long polygonMesh = 16;
constexpr long meshClosedInN = 32;
constexpr long polyfaceMesh = 64;
constexpr long surfaceVertex = 8;       // a vertex flag: on a smoothed surface
constexpr long frameControlPoint = 16;  // a vertex flag: not drawn
constexpr long faceRecord = 128;
constexpr long facePosition = 64;

std::vector<Entity> readVertices(EntitySource& source) {
  std::vector<Entity> vertices;
  while (const Entity* next = source.peek()) {
    if (next->name == "SEQEND") {
      source.next();
      return vertices;
    }
    if (next->name != "VERTEX") {
      break;  // SEQEND missing: the polyline ends
    }
    vertices.push_back(*source.next());
  }
  return vertices;
}

// Adds the edge between two vertex indices unless it is already there.
void addEdge(std::set<std::pair<size_t, size_t>>& seen,
             std::vector<std::pair<Vec3, Vec3>>& edges,
             const std::vector<Vec3>& points, size_t a, size_t b) {
  if (a >= points.size() || b >= points.size() || a == b) {
    return;
  }
  if (!seen.insert({std::min(a, b), std::max(a, b)}).second) {
    return;
  }
  edges.push_back({points[a], points[b]});
}

// Whether `held` points fill a grid of rows x columns. Each count is
// checked against the points before the product is made, so that counts
// of any size cannot overflow it.
bool fillsGrid(size_t held, long rows, long columns) {
  return rows > 0 && columns > 0 && static_cast<size_t>(rows) <= held &&
         static_cast<size_t>(columns) <= held / static_cast<size_t>(rows);
}

// A smoothed mesh holds its control frame and the vertices of the surface
// fitted to it (flagged 8), a grid of its surface densities (groups 73 and
// 74); CAD programs show the surface. Returns false, with the points
// untouched, where there is no such grid of surface vertices.
bool takeSurface(const Entity& header, const std::vector<Entity>& vertices,
                 std::vector<Vec3>& points, long& rows, long& columns) {
  std::vector<Vec3> surface;
  for (const Entity& vertex : vertices) {
    if (vertex.integer(70, 0) & surfaceVertex) {
      surface.push_back(vertex.point(10));
    }
  }
  long surfaceRows = header.integer(73, 0);
  long surfaceColumns = header.integer(74, 0);
  if (surface.empty() ||
      !fillsGrid(surface.size(), surfaceRows, surfaceColumns)) {
    return false;
  }
  points = std::move(surface);
  rows = surfaceRows;
  columns = surfaceColumns;
  return true;
}

void readPolygonMesh(const Entity& header, const std::vector<Entity>& vertices,
                     PolylineShape& shape) {
  long flags = header.integer(70, 0);
  long rows = header.integer(71, 0);
  long columns = header.integer(72, 0);
  std::vector<Vec3> points;
  if (!takeSurface(header, vertices, points, rows, columns)) {
    for (const Entity& vertex : vertices) {
      points.push_back(vertex.point(10));
    }
    if (!fillsGrid(points.size(), rows, columns)) {
      throw errorAt(header.place,
                    "a polygon mesh with fewer vertices than "
                    "its 71 x 72 counts");
    }
  }
  auto index = [&](long row, long column) {
    return static_cast<size_t>((row % rows) * columns + column % columns);
  };
  std::set<std::pair<size_t, size_t>> seen;
  bool closedInM = flags & closedFlag;
  bool closedInN = flags & meshClosedInN;
  for (long row = 0; row < rows; ++row) {
    for (long column = 0; column < columns; ++column) {
      if (column + 1 < columns || closedInN) {
        addEdge(seen, shape.edges, points, index(row, column),
                index(row, column + 1));
      }
      if (row + 1 < rows || closedInM) {
        addEdge(seen, shape.edges, points, index(row, column),
                index(row + 1, column));
      }
    }
  }
}

// A face record names up to four vertices (1-based); a negative index
// hides the edge that starts at that vertex.
void readPolyfaceMesh(const std::vector<Entity>& vertices,
                      PolylineShape& shape) {
  std::vector<Vec3> points;
  for (const Entity& vertex : vertices) {
    long flags = vertex.integer(70, 0);
    if ((flags & faceRecord) && (flags & facePosition)) {
      points.push_back(vertex.point(10));
    }
  }
  std::set<std::pair<size_t, size_t>> seen;
  for (const Entity& vertex : vertices) {
    long flags = vertex.integer(70, 0);
    if (!(flags & faceRecord) || (flags & facePosition)) {
      continue;
    }
    std::vector<long> corners;
    for (int code = 71; code <= 74; ++code) {
      long corner = vertex.integer(code, 0);
      if (corner != 0) {
        corners.push_back(corner);
      }
    }
    for (size_t i = 0; i < corners.size(); ++i) {
      long from = corners[i];
      long to = corners[(i + 1) % corners.size()];
      if (from < 0) {
        continue;
      }
      // The magnitude taken unsigned: the most negative long has none.
      size_t toIndex = to < 0 ? 0 - static_cast<size_t>(to) - 1
                              : static_cast<size_t>(to) - 1;
      addEdge(seen, shape.edges, points, static_cast<size_t>(from - 1),
              toIndex);
    }
  }
}

}  // namespace

PolylineShape readPolyline(const Entity& header, EntitySource& source) {
  std::vector<Entity> vertices = readVertices(source);
  long flags = header.integer(70, 0);
  PolylineShape shape;
  if (flags & polyfaceMesh) {
    shape.kind = PolylineShape::Kind::mesh;
    readPolyfaceMesh(vertices, shape);
    return shape;
  }
  if (flags & polygonMesh) {
    shape.kind = PolylineShape::Kind::mesh;
    readPolygonMesh(header, vertices, shape);
    return shape;
  }
  bool spatial = flags & spatialFlag;
  shape.kind =
      spatial ? PolylineShape::Kind::spatial : PolylineShape::Kind::flat;
  shape.closed = flags & closedFlag;
  shape.extrusion = header.extrusion();
  double elevation = header.real(30, 0);
  // A vertex without widths of its own takes the polyline's.
  SegmentWidths standard{header.real(40, 0), header.real(41, 0)};
  for (const Entity& vertex : vertices) {
    if (vertex.integer(70, 0) & frameControlPoint) {
      continue;
    }
    Vec3 point = vertex.point(10);
    if (!spatial) {
      point.z = elevation;
    }
    shape.path.push_back({point, spatial ? 0 : vertex.real(42, 0)});
    shape.widths.push_back(spatial
                               ? SegmentWidths{}
                               : SegmentWidths{vertex.real(40, standard.start),
                                               vertex.real(41, standard.end)});
  }
  return shape;
}

PolylineShape readLightweightPolyline(const Entity& entity) {
  PolylineShape shape;
  shape.closed = entity.integer(70, 0) & closedFlag;
  shape.extrusion = entity.extrusion();
  double elevation = entity.real(38, 0);
  // A vertex without widths of its own takes the constant width.
  double constant = entity.real(43, 0);
  for (const Group& group : entity.groups) {
    if (group.code == 10) {
      shape.path.push_back({{group.real(), 0, elevation}, 0});
      shape.widths.push_back({constant, constant});
    } else if (shape.path.empty()) {
      continue;  // groups of the polyline itself
    } else if (group.code == 20) {
      shape.path.back().point.y = group.real();
    } else if (group.code == 42) {
      shape.path.back().bulge = group.real();
    } else if (group.code == 40) {
      shape.widths.back().start = group.real();
    } else if (group.code == 41) {
      shape.widths.back().end = group.real();
    }
  }
  size_t given = shape.path.size();
  long said = entity.integer(90, static_cast<long>(given));
  if (said < 0 || static_cast<size_t>(said) != given) {
    throw ContradictoryGroups("group 90 says " + groupedNumber(said) +
                              " vertices; it gives " +
                              groupedNumber(static_cast<long long>(given)));
  }
  return shape;
}

}  // namespace dxfprep
