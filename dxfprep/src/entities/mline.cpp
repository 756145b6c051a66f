/*
 * Turns an MLINE into one polyline per element, with optional lines and half circles across its
 * joints and ends, all sent to the mapper. Vertices and offsets are read from the entity's groups
 * first, then the flags of the entity and of its style decide which pieces follow. The style flags
 * come from tables filled from the OBJECTS section, so that section must be read before drawing,
 * or the elements are drawn without joints and caps. The results of the polylines are merged into
 * the one returned.
 */
#include "entities/mline.h"

#include <algorithm>
#include <numeric>

#include "base/folded_name.h"
#include "curves/ocs.h"

namespace dxfprep {
namespace {

// Of the MLINE (group 71).
constexpr long closedFlag = 2;
constexpr long noStartCaps = 4;
constexpr long noEndCaps = 8;
// Of its style (group 70).
constexpr long joints = 2;
constexpr long startLine = 16;
constexpr long startInnerArcs = 32;
constexpr long startRound = 64;
constexpr long endLine = 256;
constexpr long endInnerArcs = 512;
constexpr long endRound = 1024;

struct MlineVertex {
  Vec3 location;
  Vec3 direction;  // of the segment that starts here
  Vec3 miter;
  std::vector<double> offsets;  // per element, along the miter
};

// Groups 11 to 33 repeat per vertex, then per element 74 (the number of
// its parameters) and that many 41 (the first is the offset), 75 and 42.
std::vector<MlineVertex> readVertices(const Entity& entity) {
  std::vector<MlineVertex> vertices;
  // True from a 74 until the next 41: of 74 = 2, 41 = 0.5, 41 = 0 only the 0.5 is kept.
  bool offsetPending = false;
  for (const Group& group : entity.groups) {
    if (group.code == 11) {
      vertices.emplace_back();
      vertices.back().location.x = group.real();
      continue;
    }
    if (vertices.empty()) {
      continue;  // the groups of the MLINE itself
    }
    MlineVertex& vertex = vertices.back();
    switch (group.code) {
      case 21:
        vertex.location.y = group.real();
        break;
      case 31:
        vertex.location.z = group.real();
        break;
      case 12:
        vertex.direction.x = group.real();
        break;
      case 22:
        vertex.direction.y = group.real();
        break;
      case 32:
        vertex.direction.z = group.real();
        break;
      case 13:
        vertex.miter.x = group.real();
        break;
      case 23:
        vertex.miter.y = group.real();
        break;
      case 33:
        vertex.miter.z = group.real();
        break;
      case 74:
        // The element counts even if no 41 follows, with offset 0, so the later ones keep their
        // index.
        vertex.offsets.push_back(0);
        offsetPending = true;
        break;
      case 41:
        if (offsetPending && !vertex.offsets.empty()) {
          vertex.offsets.back() = group.real();
        }
        offsetPending = false;
        break;
      default:
        break;
    }
  }
  return vertices;
}

double dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 difference(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Gathers the results of the pieces of one MLINE.
void add(MapResult& total, const MapResult& piece) {
  // One approximated piece marks the whole MLINE, and later pieces cannot undo it.
  if (piece.kind == MapKind::approximated) {
    total.kind = MapKind::approximated;
    total.segments += piece.segments;
  }
  total.raisedTolerance =
      std::max(total.raisedTolerance, piece.raisedTolerance);
}

// Ask drawsNothing() first: the other methods index vertices and elements without checking.
class MlineDrawing {
 public:
  MlineDrawing(const Entity& entity, const Affine& placement,
               PlanarMapper& mapper)
      : vertices_(readVertices(entity)),
        placement_(placement),
        ocs_(ocsToWorld(entity.extrusion())),
        mapper_(mapper) {
    elements_ = vertices_.empty() ? 0 : vertices_.front().offsets.size();
    for (const MlineVertex& vertex : vertices_) {
      // The smallest count over the vertices, so that point() finds an offset for each element at
      // every vertex; surplus ones are not drawn.
      elements_ = std::min(elements_, vertex.offsets.size());
    }
    // Bottom to top by their offsets at the first vertex.
    order_.resize(elements_);
    std::iota(order_.begin(), order_.end(), size_t{0});
    if (elements_ > 0) {
      const std::vector<double>& offsets = vertices_.front().offsets;
      // Offsets 0.5, -0.5, 0 give the order 1, 2, 0; equal offsets keep their order in the file.
      std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        return offsets[a] < offsets[b];
      });
    }
  }

  bool drawsNothing() const {
    return vertices_.size() < 2 || elements_ == 0;
  }
  size_t lastVertex() const {
    return vertices_.size() - 1;
  }

  // Already in world coordinates, so the straight pieces go through placement_ alone, without
  // ocs_.
  Vec3 point(size_t vertex, size_t element) const {
    const MlineVertex& v = vertices_[vertex];
    return v.location + v.offsets[element] * v.miter;
  }

  void elementLines(bool closed) {
    for (size_t element = 0; element < elements_; ++element) {
      std::vector<SourceVertex> path;
      for (size_t vertex = 0; vertex < vertices_.size(); ++vertex) {
        path.push_back({point(vertex, element), 0});
      }
      add(result_, mapper_.polyline(placement_, path, closed));
    }
  }

  // From the top element to the bottom one.
  void lineAcross(size_t vertex) {
    if (elements_ < 2) {
      return;
    }
    mapper_.lines(placement_, point(vertex, order_.back()),
                  point(vertex, order_.front()));
  }

  // Half circles at an end: the outer elements joined, or the inner pairs.
  void arcsAcross(size_t vertex, bool outer, bool inner) {
    // Pairs the i-th element from the top with the i-th from the bottom until they meet: four
    // elements give 3-0 and 2-1, three give 2-0 and leave the middle one without an arc. Starting
    // at 1 skips the outer pair.
    for (size_t i = outer ? 0 : 1; i + 1 < elements_ - i; ++i) {
      if (i > 0 && !inner) {
        break;
      }
      halfCircle(vertex, order_[elements_ - 1 - i], order_[i]);
    }
  }

  MapResult result() const {
    return result_;
  }

 private:
  // Where the point lies in the plane of the MLINE, whose caps are arcs.
  Vec3 inPlane(Vec3 point) const {
    if (ocs_.identity) {
      return point;
    }
    // The products with the axes undo ocs_, which halfCircle applies again when it draws.
    return {dot(point, ocs_.ex), dot(point, ocs_.ey), dot(point, ocs_.ez)};
  }

  // Away from the MLINE at an end vertex, within its plane.
  Vec2 outward(size_t vertex) const {
    bool start = vertex == 0;
    const MlineVertex& from = vertices_[start ? 0 : vertex - 1];
    const MlineVertex& to = vertices_[start ? 1 : vertex];
    Vec3 along = difference(to.location, from.location);
    // Coinciding vertices give no direction, so the one stored for that segment is used.
    if (length(along) == 0) {
      along = from.direction;
    }
    Vec2 flat = flatten(inPlane(along));
    // At the start the segment runs into the MLINE, so it is reversed. The length is left as it
    // is, since only the sign of a product with it matters.
    return start ? Vec2{-flat.x, -flat.y} : flat;
  }

  void halfCircle(size_t vertex, size_t fromElement, size_t toElement) {
    Vec3 from = inPlane(point(vertex, fromElement));
    Vec3 to = inPlane(point(vertex, toElement));
    Vec2 chord = flatten(to) - flatten(from);
    // A bulge of 1 runs counter-clockwise, on the right of its chord.
    Vec2 right{chord.y, -chord.x};
    // The arc must swell away from the MLINE. At the end of one running along +x, the chord from
    // (0, 1) to (0, -1) has its right at (-2, 0), against the outward (1, 0), so the bulge is -1
    // and the arc passes through (1, 0).
    double bulge = dot(right, outward(vertex)) >= 0 ? 1 : -1;
    add(result_, mapper_.polyline(compose(placement_, ocs_),
                                  {{from, bulge}, {to, 0}}, false));
  }

  std::vector<MlineVertex> vertices_;
  Affine placement_;
  Affine ocs_;
  PlanarMapper& mapper_;
  size_t elements_ = 0;
  std::vector<size_t> order_;  // element indices, bottom to top
  MapResult result_;
};

}  // namespace

void MlineStyles::readSection(GroupReader& reader) {
  SectionSource source(reader, "OBJECTS");
  while (std::optional<Entity> object = source.next()) {
    if (object->name != "MLINESTYLE") {
      continue;
    }
    long flags = object->integer(70, 0);
    // Kept under both keys, as flags() may have to fall back on the name; a later style with the
    // same key replaces the earlier one.
    byHandle_[foldedName(object->text(5))] = flags;
    byName_[foldedName(object->text(2))] = flags;
  }
}

// The handle decides where it is known, then the name. An unknown style gives 0, which means no
// joints and no caps.
long MlineStyles::flags(const std::string& handle,
                        const std::string& name) const {
  auto found = byHandle_.find(foldedName(handle));
  if (!handle.empty() && found != byHandle_.end()) {
    return found->second;
  }
  found = byName_.find(foldedName(name));
  return found == byName_.end() ? 0 : found->second;
}

MapResult drawMline(const Entity& entity, const MlineStyles& styles,
                    const Affine& placement, PlanarMapper& mapper) {
  MlineDrawing drawing(entity, placement, mapper);
  if (drawing.drawsNothing()) {
    return {MapKind::dropped, 0};
  }
  long flags = entity.integer(71, 0);
  long style = styles.flags(entity.text(340), entity.text(2));
  bool closed = flags & closedFlag;
  drawing.elementLines(closed);
  if (style & joints) {
    // With four vertices, an open MLINE has joints at 1 and 2, its ends being left to the caps; a
    // closed one has them at 0 to 3.
    for (size_t vertex = closed ? 0 : 1;
         vertex < (closed ? drawing.lastVertex() + 1 : drawing.lastVertex());
         ++vertex) {
      drawing.lineAcross(vertex);
    }
  }
  // The entity can suppress a cap that its style asks for. A line and arcs may both be drawn at
  // the same end.
  if (!closed && !(flags & noStartCaps)) {
    if (style & startLine) {
      drawing.lineAcross(0);
    }
    drawing.arcsAcross(0, style & startRound, style & startInnerArcs);
  }
  if (!closed && !(flags & noEndCaps)) {
    size_t end = drawing.lastVertex();
    if (style & endLine) {
      drawing.lineAcross(end);
    }
    drawing.arcsAcross(end, style & endRound, style & endInnerArcs);
  }
  return drawing.result();
}

}  // namespace dxfprep
