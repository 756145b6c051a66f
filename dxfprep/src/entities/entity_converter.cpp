#include "entities/entity_converter.h"

#include <cmath>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "curves/curve_entities.h"
#include "curves/ocs.h"
#include "entities/face_outline.h"
#include "entities/hatch.h"
#include "entities/insert_placement.h"
#include "entities/lettering.h"
#include "entities/polyline_reader.h"
#include "entities/wide_polyline.h"

namespace dxfprep {

EntityConverter::EntityConverter(ShapeSink& sink, Report& report,
                                 const BlockTable& blocks,
                                 const EntitySelection& selection,
                                 double tolerance, long long maxEntities,
                                 long long maxSegments,
                                 const PartPlacement& placement)
    : finite_(sink, openBlocks_),
      placing_(finite_, placement),
      budget_(placing_, maxEntities, openBlocks_),
      report_(report),
      blocks_(blocks),
      selection_(selection),
      counter_(blocks, selection),
      tolerance_(tolerance),
      dashes_(budget_),
      placed_(placement.moves()),
      mapper_(dashes_, tolerance, maxSegments) {}

void EntityConverter::convert(const Entity& entity, EntitySource& source,
                              const DrawContext& context) {
  budget_.setPlace(entity.place);
  finite_.setEntity(entity.name, entity.place);
  try {
    dispatch(entity, source, context);
  } catch (const ContradictoryGroups& error) {
    // Read before anything of it is drawn: it is left out whole.
    report_.warnAt(entity.place,
                   entity.name + ": " + error.what() + "; left out");
    report_.leftOut(entity.name, LeftOut::contradictory);
  } catch (const CurveError& error) {
    throw errorAt(entity.place, entity.name + ": " + error.what());
  }
}

void EntityConverter::dispatch(const Entity& entity, EntitySource& source,
                               const DrawContext& context) {
  const std::string& name = entity.name;
  if (name == "VERTEX" || name == "SEQEND") {
    return;  // stray pieces of a polyline that has ended: nothing to draw
  }
  Appearance appearance = selection_.appearanceOf(entity, context.reference);
  linetypesMet_.add(appearance.linetype);
  coloursMet_.add(std::to_string(appearance.colour));
  if (std::optional<LeftOut> reason =
          selection_.reasonToLeaveOut(entity, appearance)) {
    leaveOut(entity, source, *reason, appearance);
    return;
  }
  const Affine& placement = context.placement;
  if (selection_.drawsBlock(name)) {
    convertInsert(entity, source, context, appearance);
    return;
  }
  if (name != "MLINE") {
    listEntity(appearance, name);  // an MLINE when it is drawn, at the end
    setDashes(entity, appearance);
    tellSurvey(name, appearance.layer, entity.place);
  }
  if (name == "LINE") {
    convertLine(entity, placement);
  } else if (name == "CIRCLE") {
    convertCircle(entity, placement);
  } else if (name == "ARC") {
    convertArc(entity, placement);
  } else if (name == "POLYLINE") {
    convertPolyline(entity, source, placement);
  } else if (name == "LWPOLYLINE") {
    convertLightweightPolyline(entity, placement);
  } else if (name == "MLINE") {
    waitingMlines_.push_back({entity, placement, appearance});
  } else if (EntitySelection::isText(name)) {
    convertText(entity, placement);
  } else if (isFaceKind(name)) {
    convertFace(entity, placement);
  } else if (isHatch(name)) {
    convertHatch(entity, placement);
  } else {
    convertCurve(entity, placement);
  }
}

void EntityConverter::listEntity(const Appearance& appearance,
                                 const std::string& kind) {
  if (listing_ && listedDepth_ == 0) {
    listing_->attribute(appearance.layer, kind, appearance.linetype);
  }
}

void EntityConverter::setDashes(const Entity& entity,
                                const Appearance& appearance) {
  std::vector<double> pattern;
  if (selection_.dashes(appearance.linetype) &&
      !EntitySelection::isText(entity.name)) {
    pattern = selection_.pattern(appearance.linetype);
    double scale = std::fabs(linetypeScale_ * entity.real(48, 1));
    for (double& element : pattern) {
      element *= scale;
    }
  }
  dashes_.setPattern(std::move(pattern));
  dashed_ = dashes_.dashing();
}

void EntityConverter::tellSurvey(const std::string& kind,
                                 const std::string& layer, InputPlace place) {
  if (survey_) {
    survey_->drawing(kind, layer, place, openBlocks_);
  }
}

void EntityConverter::finish(const MlineStyles& styles) {
  for (const WaitingMline& waiting : waitingMlines_) {
    budget_.setPlace(waiting.entity.place);
    finite_.setEntity("MLINE", waiting.entity.place);
    listEntity(waiting.appearance, "MLINE");
    setDashes(waiting.entity, waiting.appearance);
    tellSurvey("MLINE", waiting.appearance.layer, waiting.entity.place);
    MapResult result;
    try {
      result = drawMline(waiting.entity, styles, waiting.placement, mapper_);
    } catch (const CurveError& error) {
      throw errorAt(waiting.entity.place,
                    std::string("MLINE: ") + error.what());
    }
    record("MLINE", result, false);
  }
  waitingMlines_.clear();
}

void EntityConverter::record(const std::string& type, const MapResult& result,
                             bool exact) {
  // A part mirrored or turned is written another way.
  exact = exact && !placed_;
  if (result.raisedTolerance > 0) {
    report_.toleranceRaised(type, tolerance_, result.raisedTolerance);
  }
  if (result.straightened > 0) {
    report_.straightened(type, result.straightened);
  }
  switch (result.kind) {
    case MapKind::exact:
      report_.count(type, exact && !dashed_ && result.straightened == 0
                              ? Outcome::copied
                              : Outcome::converted);
      break;
    case MapKind::approximated:
      report_.count(type, Outcome::approximated, result.segments);
      break;
    case MapKind::dropped:
      report_.leftOut(type, LeftOut::drawsNothing);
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
  Affine map = compose(placement, ocsToWorld(entity.extrusion()));
  MapResult result = mapper_.circle(map, entity.point(10), entity.real(40, 0));
  record("CIRCLE", result, map.identity);
}

// An arc of a full turn is written as the circle it is: as an A record its
// ends would meet, which leaves the machine to guess.
void EntityConverter::convertArc(const Entity& entity,
                                 const Affine& placement) {
  Affine map = compose(placement, ocsToWorld(entity.extrusion()));
  double start = entity.real(50, 0);
  double end = entity.real(51, 0);
  if (isFullTurn(start, end)) {
    MapResult result =
        mapper_.circle(map, entity.point(10), entity.real(40, 0));
    record("ARC", result, false);
    return;
  }
  MapResult result =
      mapper_.arc(map, entity.point(10), entity.real(40, 0), start, end);
  record("ARC", result, map.identity);
}

void EntityConverter::convertPolyline(const Entity& entity,
                                      EntitySource& source,
                                      const Affine& placement) {
  PolylineShape shape = readPolyline(entity, source);
  if (shape.kind == PolylineShape::Kind::mesh) {
    for (const auto& [start, end] : shape.edges) {
      mapper_.lines(placement, start, end);
    }
    record("POLYLINE", {}, false);
    return;
  }
  Affine map = shape.kind == PolylineShape::Kind::flat
                   ? compose(placement, ocsToWorld(shape.extrusion))
                   : placement;
  if (drawsBand(shape)) {
    record("POLYLINE", drawOutline(map, wideOutline(shape)), false);
    return;
  }
  MapResult result = mapper_.polyline(map, shape.path, shape.closed);
  bool exact = map.identity && shape.kind == PolylineShape::Kind::flat;
  record("POLYLINE", result, exact);
}

void EntityConverter::convertLightweightPolyline(const Entity& entity,
                                                 const Affine& placement) {
  PolylineShape shape = readLightweightPolyline(entity);
  Affine map = compose(placement, ocsToWorld(shape.extrusion));
  if (drawsBand(shape)) {
    record("LWPOLYLINE", drawOutline(map, wideOutline(shape)), false);
    return;
  }
  MapResult result = mapper_.polyline(map, shape.path, shape.closed);
  record("LWPOLYLINE", result, false);
}

namespace {

// A result for the several shapes one entity draws.
void addResult(MapResult& all, const MapResult& one) {
  if (one.kind == MapKind::approximated) {
    all.kind = MapKind::approximated;
  }
  all.segments += one.segments;
  all.raisedTolerance = std::fmax(all.raisedTolerance, one.raisedTolerance);
  all.straightened += one.straightened;
}

}  // namespace

// A wide polyline whose segments all have no length has no band: it is
// drawn as it stands, as without --widths.
bool EntityConverter::drawsBand(const PolylineShape& shape) const {
  if (!widths_ || !isWide(shape)) {
    return false;
  }
  size_t count = shape.path.size();
  size_t last = shape.closed ? count : count - 1;
  for (size_t i = 0; i < last; ++i) {
    const Vec3& from = shape.path[i].point;
    const Vec3& to = shape.path[(i + 1) % count].point;
    if (from.x != to.x || from.y != to.y) {
      return true;
    }
  }
  return false;
}

MapResult EntityConverter::drawOutline(const Affine& map,
                                       const WideOutline& outline) {
  MapResult result;
  bool drawn = false;
  for (const WideOutline::Circle& circle : outline.circles) {
    addResult(result, mapper_.circle(map, circle.centre, circle.radius));
    drawn = true;
  }
  for (const std::vector<SourceVertex>& loop : outline.loops) {
    if (loop.size() >= 2) {
      addResult(result, mapper_.polyline(map, loop, true));
      drawn = true;
    }
  }
  if (!drawn) {
    result.kind = MapKind::dropped;
  }
  return result;
}

// A SOLID or TRACE lies in its own plane, a 3DFACE in space; either is
// seen from above, as its outline or the edges of it that are seen.
void EntityConverter::convertFace(const Entity& entity,
                                  const Affine& placement) {
  FaceOutline outline = faceOutline(entity);
  Affine map = outline.inObjectCoordinates
                   ? compose(placement, ocsToWorld(outline.extrusion))
                   : placement;
  bool closed = false;
  MapResult result;
  std::vector<std::vector<Vec3>> runs = seenRuns(outline, closed);
  for (const std::vector<Vec3>& run : runs) {
    if (run.size() == 2) {
      mapper_.lines(map, run[0], run[1]);
      continue;
    }
    std::vector<SourceVertex> path;
    for (const Vec3& corner : run) {
      path.push_back({corner, 0});
    }
    addResult(result, mapper_.polyline(map, path, closed));
  }
  if (runs.empty()) {
    result.kind = MapKind::dropped;
  }
  record(entity.name, result, false);
}

// A spline whose groups contradict each other is drawn only where its
// flags say how its writer meant it, with a warning; otherwise its reader
// throws, and it is left out (convert), never guessed at. A block's curve
// placed so that it keeps its shape is approximated once in the block's
// coordinates (never a mended one: each drawing of it warns); every other
// curve where it is drawn.
void EntityConverter::convertCurve(const Entity& entity,
                                   const Affine& placement) {
  std::optional<CurveOutline> outline;
  std::string mended;
  if (useBlockCurves_ && !openBlocks_.empty()) {
    outline = blockCurves_.placed(entity, placement, mapper_, tolerance_);
  }
  if (!outline) {
    outline =
        approximateCurveEntity(entity, placement, mapper_, tolerance_, mended);
  }
  MapResult result = drawCurveOutline(std::move(*outline), mapper_);
  if (!mended.empty()) {
    report_.warnAt(entity.place, entity.name + ": " + mended);
  }
  record(entity.name, result, false);
}

// A pattern may make more lines than the whole output may hold: it is
// refused before it is drawn.
void EntityConverter::convertHatch(const Entity& entity,
                                   const Affine& placement) {
  auto left = static_cast<long long>(
      std::min<EntityCount>(budget_.left(), budget_.most()));
  HatchDrawing drawing = drawHatch(entity, placement, mapper_, left);
  record(entity.name, drawing.result, false);
  if (!drawing.solid) {
    report_.hatchLines(entity.name, drawing.lines);
  }
}

void EntityConverter::convertText(const Entity& entity,
                                  const Affine& placement) {
  if (!font_) {
    report_.leftOut(entity.name, LeftOut::kindNotDrawn);
    return;
  }
  TextStyle style = styles_->find(entity.text(7));
  LetteringCount count =
      entity.name == "MTEXT"
          ? letterMtext(entity, *font_, style, placement, mapper_)
          : letterText(entity, *font_, style, placement, mapper_);
  if (!count.drawn) {
    report_.leftOut(entity.name, LeftOut::drawsNothing);
    return;
  }
  report_.lettered(entity.name, count.characters, count.missing);
}

// A dimension draws its block as it stands, an INSERT places copies of it.
void EntityConverter::convertInsert(const Entity& entity, EntitySource& source,
                                    const DrawContext& context,
                                    const Appearance& appearance) {
  if (entity.name == "INSERT") {
    takeAttributes(entity, source, context, true);
  }
  const Block* block = blocks_.find(entity.text(2));
  if (!block) {
    report_.leftOut(entity.name, LeftOut::noSuchBlock);
    return;
  }
  // A dimension is listed as a whole, with all it draws.
  bool listedWhole = entity.name != "INSERT";
  if (listedWhole) {
    listEntity(appearance, entity.name);
    ++listedDepth_;
  }
  if (entity.name != "INSERT") {
    checkExplosion(entity, *block, 1, appearance);
    explodeBlock(*block, {context.placement, &appearance}, entity.place);
  } else {
    InsertArray array(entity, *block);
    checkExplosion(entity, *block, array.copies(), appearance);
    for (long copy = 0; copy < array.copies(); ++copy) {
      explodeBlock(
          *block,
          {compose(context.placement, array.placement(copy)), &appearance},
          entity.place);
    }
  }
  if (listedWhole) {
    --listedDepth_;
  }
  report_.count(entity.name, Outcome::exploded);
}

// Before a block is drawn: at the least what it would write must fit.
void EntityConverter::checkExplosion(const Entity& entity, const Block& block,
                                     long copies,
                                     const Appearance& appearance) {
  EntityCount least = countTimes(static_cast<EntityCount>(copies),
                                 counter_.fewestOutputs(block, appearance));
  if (least <= budget_.left()) {
    return;
  }
  std::vector<std::string> chain = openBlocks_;
  for (std::string& name : counter_.heaviestChain(block, appearance)) {
    chain.push_back(std::move(name));
  }
  throw errorAt(entity.place, "the " + entity.name + " of " +
                                  quoted(block.name) + " would put more than " +
                                  std::to_string(budget_.most()) +
                                  " entities and vertices into the output "
                                  "(--max-entities): " +
                                  blockChainText(chain));
}

void EntityConverter::explodeBlock(const Block& block,
                                   const DrawContext& context,
                                   InputPlace place) {
  for (const std::string& open : openBlocks_) {
    if (open == block.name) {
      throw errorAt(place, "block " + quoted(block.name) +
                               " refers to itself, directly or through "
                               "other blocks");
    }
  }
  if (openBlocks_.size() >= deepestNesting) {
    throw errorAt(place, "blocks nested deeper than " +
                             std::to_string(deepestNesting) + " levels");
  }
  openBlocks_.push_back(block.name);
  VectorSource source(block.entities);
  while (std::optional<Entity> entity = source.next()) {
    convert(*entity, source, context);
  }
  openBlocks_.pop_back();
}

// What is left out still owns the entities that follow it: a POLYLINE its
// vertices, an INSERT its attributes.
void EntityConverter::leaveOut(const Entity& entity, EntitySource& source,
                               LeftOut reason, const Appearance& appearance) {
  if (entity.name == "POLYLINE") {
    readPolyline(entity, source);
  }
  if (entity.name == "INSERT") {
    takeAttributes(entity, source, {}, false);
  }
  // What no one sees is not listed: paper space and invisible entities,
  // attributes hidden by their own flag among them.
  bool unseen = entity.integer(60, 0) == 1 ||
                (entity.name == "ATTRIB" && (entity.integer(70, 0) & 1));
  if (reason != LeftOut::paperSpace && !unseen && entity.name != "INSERT") {
    listEntity(appearance, entity.name);
  }
  report_.leftOut(entity.name, reason, appearance.linetype);
}

// An INSERT with attributes is followed by ATTRIB entities and a SEQEND.
void EntityConverter::takeAttributes(const Entity& insert, EntitySource& source,
                                     const DrawContext& context, bool drawn) {
  if (insert.integer(66, 0) == 0) {
    return;
  }
  while (const Entity* next = source.peek()) {
    if (next->name == "SEQEND") {
      source.next();
      return;
    }
    if (next->name != "ATTRIB") {
      return;
    }
    std::optional<Entity> attribute = source.next();
    // A listing counts the attributes of what it draws, lettered or not.
    if (drawn && (font_ || listing_)) {
      convert(*attribute, source, context);
    } else {
      report_.leftOut("ATTRIB", LeftOut::kindNotDrawn);
    }
  }
}

}  // namespace dxfprep
