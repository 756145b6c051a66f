/*
 * Entities are sorted by type name, their geometry is sent through the placement to mapper_, and
 * the outcome is counted in the report. Block references recurse: convertInsert() calls
 * explodeBlock(), which feeds the block's entities back to convert() under the combined placement.
 * Polylines and INSERTs also take the entities that follow them from the source, so each path has
 * to consume what belongs to its entity. openBlocks_ holds the chain of blocks being drawn.
 */
#include "entity_converter.h"

#include "curve_entities.h"
#include "dxf_error.h"
#include "insert_placement.h"
#include "ocs.h"
#include "polyline_reader.h"

namespace dxfprep {

namespace {

// Deeper nesting than this is taken for a broken drawing.
constexpr size_t kDeepestNesting = 64;

}  // namespace

EntityConverter::EntityConverter(ShapeSink& sink, Report& report,
                                 const BlockTable& blocks, double tolerance)
    : sink_(sink),
      report_(report),
      blocks_(blocks),
      tolerance_(tolerance),
      mapper_(sink, tolerance) {}

void EntityConverter::convert(const Entity& entity, EntitySource& source,
                              const Affine& placement) {
  const std::string& name = entity.name;
  // This test comes before the type tests, so a paper space entity is not drawn whatever its type,
  // yet the entities belonging to it are still taken from the source.
  if (entity.integer(67, 0) == 1) {
    leavePaperSpace(entity, source);
  } else if (name == "LINE") {
    convertLine(entity, placement);
  } else if (name == "CIRCLE") {
    convertCircle(entity, placement);
  } else if (name == "ARC") {
    convertArc(entity, placement);
  } else if (name == "POLYLINE") {
    convertPolyline(entity, source, placement);
  } else if (name == "LWPOLYLINE") {
    convertLightweightPolyline(entity, placement);
  } else if (name == "ELLIPSE" || name == "SPLINE") {
    convertCurve(entity, placement);
  } else if (name == "INSERT" || name == "DIMENSION") {
    convertInsert(entity, source, placement);
  } else if (name == "VERTEX" || name == "SEQEND") {
    // Stray pieces of a polyline that has ended: nothing to draw.
  } else {
    if (name == "INSERT")
      skipAttributes(entity, source);
    report_.count(name, Outcome::kLeftOut);
  }
}

// `exact` matters only for an exact mapping, where it tells a plain copy from a conversion.
// Approximated results also pass on their number of segments.
void EntityConverter::record(const std::string& type, const MapResult& result,
                             bool exact) {
  switch (result.kind) {
    case MapKind::kExact:
      report_.count(type, exact ? Outcome::kCopied : Outcome::kConverted);
      break;
    case MapKind::kApproximated:
      report_.count(type, Outcome::kApproximated, result.segments);
      break;
    case MapKind::kDropped:
      report_.count(type, Outcome::kLeftOut);
      break;
  }
}

// LINE points are world coordinates; only an enclosing placement moves them.
void EntityConverter::convertLine(const Entity& entity,
                                  const Affine& placement) {
  mapper_.lines(placement, entity.point(10), entity.point(11));
  record("LINE", {}, placement.identity);
}

void EntityConverter::convertCircle(const Entity& entity,
                                    const Affine& placement) {
  // The centre is given in the entity's object coordinate system, so that is turned to world
  // coordinates first and the placement applied second. The circle counts as copied only if the
  // combined map is still marked as identity.
  Affine map = compose(placement, ocsToWorld(entity.extrusion()));
  MapResult result = mapper_.circle(map, entity.point(10), entity.real(40, 0));
  record("CIRCLE", result, map.identity);
}

void EntityConverter::convertArc(const Entity& entity,
                                 const Affine& placement) {
  Affine map = compose(placement, ocsToWorld(entity.extrusion()));
  MapResult result = mapper_.arc(map, entity.point(10), entity.real(40, 0),
                                 entity.real(50, 0), entity.real(51, 0));
  record("ARC", result, map.identity);
}

void EntityConverter::convertPolyline(const Entity& entity,
                                      EntitySource& source,
                                      const Affine& placement) {
  PolylineShape shape = readPolyline(entity, source);
  if (shape.kind == PolylineShape::Kind::kMesh) {
    // Mesh edges are drawn one by one as lines under the placement alone, without the extrusion,
    // so a mesh counts as converted even where nothing moves it.
    for (const auto& [start, end] : shape.edges) {
      mapper_.lines(placement, start, end);
    }
    record("POLYLINE", {}, false);
    return;
  }
  // Only a flat polyline has its points in an object coordinate system; for the remaining kind the
  // extrusion must not be applied.
  Affine map = shape.kind == PolylineShape::Kind::kFlat
                   ? compose(placement, ocsToWorld(shape.extrusion))
                   : placement;
  MapResult result = mapper_.polyline(map, shape.path, shape.closed);
  bool exact = map.identity && shape.kind == PolylineShape::Kind::kFlat;
  record("POLYLINE", result, exact);
}

void EntityConverter::convertLightweightPolyline(const Entity& entity,
                                                 const Affine& placement) {
  PolylineShape shape = readLightweightPolyline(entity);
  Affine map = compose(placement, ocsToWorld(shape.extrusion));
  MapResult result = mapper_.polyline(map, shape.path, shape.closed);
  // The shape leaves as an ordinary polyline, so even unchanged geometry counts as converted, not
  // copied.
  record("LWPOLYLINE", result, false);
}

void EntityConverter::convertCurve(const Entity& entity,
                                   const Affine& placement) {
  MapResult result =
      entity.name == "ELLIPSE"
          ? convertEllipse(entity, placement, mapper_)
          : convertSpline(entity, placement, mapper_, tolerance_);
  record(entity.name, result, false);
}

// A DIMENSION draws its block as it stands, an INSERT places copies of it.
void EntityConverter::convertInsert(const Entity& entity, EntitySource& source,
                                    const Affine& placement) {
  // The attributes are taken off before the block is looked up; otherwise the early return for an
  // unknown block would leave them in the source to be converted as entities of their own.
  if (entity.name == "INSERT")
    skipAttributes(entity, source);
  const Block* block = blocks_.find(entity.text(2));
  if (!block) {
    report_.count(entity.name, Outcome::kLeftOut);
    return;
  }
  if (entity.name == "DIMENSION") {
    explodeBlock(*block, placement, entity.line);
  } else {
    // An array of 3 columns and 2 rows draws the block six times, but the INSERT is counted as
    // exploded once.
    for (const Affine& copy : insertPlacements(entity, *block)) {
      explodeBlock(*block, compose(placement, copy), entity.line);
    }
  }
  report_.count(entity.name, Outcome::kExploded);
}

void EntityConverter::explodeBlock(const Block& block, const Affine& placement,
                                   long line) {
  // Only blocks still being drawn are in the chain: A holding B holding A is refused, while A
  // holding B twice side by side passes, since B is taken off the chain after each copy.
  for (const std::string& open : openBlocks_) {
    if (open == block.name) {
      throw errorAtLine(line, "block '" + block.name +
                                  "' refers to itself, directly or through "
                                  "other blocks");
    }
  }
  // The chain can hold 64 blocks; opening a 65th inside them is refused.
  if (openBlocks_.size() >= kDeepestNesting) {
    throw errorAtLine(line, "blocks nested deeper than " +
                                std::to_string(kDeepestNesting) + " levels");
  }
  openBlocks_.push_back(block.name);
  // The block's entities get a source of their own, so a polyline or INSERT inside the block takes
  // its followers from the block and not from the entities after the outer INSERT.
  VectorSource source(block.entities);
  while (std::optional<Entity> entity = source.next()) {
    convert(*entity, source, placement);
  }
  openBlocks_.pop_back();
}

// Title blocks and viewports of a layout: not part of the part itself.
void EntityConverter::leavePaperSpace(const Entity& entity,
                                      EntitySource& source) {
  // The shape is discarded; the call is made to move the source past the polyline's vertices.
  if (entity.name == "POLYLINE")
    readPolyline(entity, source);
  if (entity.name == "INSERT")
    skipAttributes(entity, source);
  report_.count(entity.name + " in paper space", Outcome::kLeftOut);
}

// An INSERT with attributes is followed by ATTRIB entities and a SEQEND.
void EntityConverter::skipAttributes(const Entity& insert,
                                     EntitySource& source) {
  if (insert.integer(66, 0) == 0)
    return;
  // Each entity is looked at before it is taken, so one that is neither ATTRIB nor SEQEND stays
  // for the caller. After ATTRIB, ATTRIB, LINE without a SEQEND, two attributes are counted and
  // the LINE is still drawn.
  while (const Entity* next = source.peek()) {
    if (next->name == "SEQEND") {
      source.next();
      return;
    }
    if (next->name != "ATTRIB")
      return;
    report_.count("ATTRIB", Outcome::kLeftOut);
    source.next();
  }
}

}  // namespace dxfprep
