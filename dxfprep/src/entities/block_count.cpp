/*
 * Works out a lower bound on what a block draws by walking its entities without drawing them.
 * countBlock reads a block's entities in turn and countEntity weighs each one, going back into
 * countBlock for a nested block, so the two recurse together. Totals are kept in counted_ by block
 * and appearance, while open_ holds the blocks on the path being walked. heaviestChain uses the
 * same counts to follow the costliest nested block level by level.
 */
#include "entities/block_count.h"

#include <limits>

#include "base/dxf_error.h"
#include "curves/curve_entities.h"
#include "entities/face_outline.h"
#include "entities/insert_placement.h"
#include "entities/polyline_reader.h"

namespace dxfprep {
namespace {

constexpr EntityCount mostCount = std::numeric_limits<EntityCount>::max();

// The polyline and one entity per vertex, once it has the two that draw;
// a closed one of two vertices may be a donut, drawn with --widths as one
// or two circles.
EntityCount polylineOutputs(const PolylineShape& shape) {
  if (shape.kind == PolylineShape::Kind::mesh) {
    return shape.edges.size();  // each edge a LINE
  }
  if (shape.closed && shape.path.size() == 2) {
    return 1;
  }
  return shape.path.size() < 2 ? 0 : 1 + shape.path.size();
}

// A LINE for a run of two corners, a polyline and its corners for longer.
EntityCount faceOutputs(const Entity& entity) {
  bool closed = false;
  EntityCount total = 0;
  // A run of two corners adds 1 and a run of four adds 5, the polyline and its corners.
  for (const std::vector<Vec3>& run : seenRuns(faceOutline(entity), closed)) {
    total += run.size() == 2 ? 1 : 1 + run.size();
  }
  return total;
}

}  // namespace

EntityCount countTimes(EntityCount a, EntityCount b) {
  // Dividing the maximum tests for overflow before the product is made, since an unsigned product
  // would wrap unnoticed. The test for zero keeps the division valid.
  if (a != 0 && b > mostCount / a) {
    return mostCount;
  }
  return a * b;
}

EntityCount countPlus(EntityCount a, EntityCount b) {
  // The room left above `a` is compared with `b`, because a sum taken first could already have
  // wrapped to a small number.
  return b > mostCount - a ? mostCount : a + b;
}

// `copies` and `inner` are set only as far as the checks get, so callers initialise them and read
// them only when a block is returned.
const Block* BlockCounter::drawnBlock(const Entity& entity,
                                      const Appearance& reference, long& copies,
                                      Appearance& inner) const {
  if (!selection_.drawsBlock(entity.name)) {
    return nullptr;
  }
  inner = selection_.appearanceOf(entity, &reference);
  if (selection_.reasonToLeaveOut(entity, inner)) {
    return nullptr;
  }
  const Block* block = blocks_.find(entity.text(2));
  // Only an INSERT can repeat its block; another entity that draws one draws it once.
  copies = block && entity.name == "INSERT" ? insertCopies(entity) : 1;
  return block;
}

// Follows the dispatch of EntityConverter::convert, entity by entity.
EntityCount BlockCounter::countEntity(const Entity& entity,
                                      EntitySource& source,
                                      const Appearance& reference,
                                      size_t depth) {
  const std::string& name = entity.name;
  long copies = 1;
  Appearance inner;
  if (const Block* block = drawnBlock(entity, reference, copies, inner)) {
    return countTimes(static_cast<EntityCount>(copies),
                      countBlock(*block, inner, depth + 1));
  }
  Appearance appearance = selection_.appearanceOf(entity, &reference);
  bool leftOut = selection_.reasonToLeaveOut(entity, appearance) ||
                 selection_.dashes(appearance.linetype);
  if (name == "POLYLINE") {
    // The shape is read even when it is left out: its vertices follow in `source`, and
    // countBlock's loop would otherwise meet them as entities of their own.
    PolylineShape shape = readPolyline(entity, source);
    return leftOut ? 0 : polylineOutputs(shape);
  }
  if (leftOut || leftOutAsContradictory(entity)) {
    return 0;
  }
  if (name == "LINE" || name == "CIRCLE" || name == "ARC" ||
      name == "ELLIPSE" || name == "SPLINE" || name == "HELIX") {
    return 1;
  }
  if (name == "LWPOLYLINE") {
    try {
      return polylineOutputs(readLightweightPolyline(entity));
    } catch (const ContradictoryGroups&) {
      return 0;  // left out
    }
  }
  if (isFaceKind(name)) {
    return faceOutputs(entity);
  }
  // Any other kind adds nothing, which keeps the total a lower bound.
  return 0;
}

EntityCount BlockCounter::countBlock(const Block& block,
                                     const Appearance& reference,
                                     size_t depth) {
  // The outermost block has depth 1, so one at deepestNesting still counts and the next level
  // gives 0.
  if (depth > deepestNesting || open_.count(&block)) {
    return 0;
  }
  Key key{&block, reference.layer, reference.linetype, reference.colour};
  auto known = counted_.find(key);
  if (known != counted_.end()) {
    return known->second;
  }
  open_.insert(&block);
  EntityCount total = 0;
  VectorSource source(block.entities);
  while (std::optional<Entity> entity = source.next()) {
    total = countPlus(total, countEntity(*entity, source, reference, depth));
  }
  // Closing the block lets a later reference beside this one count it again; left open, it would
  // give 0 there.
  open_.erase(&block);
  counted_[key] = total;
  return total;
}

EntityCount BlockCounter::fewestOutputs(const Block& block,
                                        const Appearance& reference) {
  // The kept counts are keyed by block address and hold only for the table as it was, so a new
  // generation discards them all.
  if (generation_ != blocks_.generation()) {
    counted_.clear();
    generation_ = blocks_.generation();
  }
  return countBlock(block, reference, 1);
}

std::vector<std::string> BlockCounter::heaviestChain(
    const Block& block, const Appearance& reference) {
  std::vector<std::string> chain{block.name};
  std::set<const Block*> seen{&block};
  const Block* current = &block;
  Appearance currentAppearance = reference;
  while (chain.size() < deepestNesting) {
    const Block* heaviest = nullptr;
    Appearance heaviestAppearance;
    EntityCount most = 0;
    VectorSource source(current->entities);
    while (std::optional<Entity> entity = source.next()) {
      long copies = 1;
      Appearance innerAppearance;
      const Block* inner =
          drawnBlock(*entity, currentAppearance, copies, innerAppearance);
      if (!inner || seen.count(inner)) {
        continue;
      }
      // Copies weigh in: ten copies of a block counting 5 make 50 and beat a single copy of one
      // counting 40.
      EntityCount weight = countTimes(static_cast<EntityCount>(copies),
                                      fewestOutputs(*inner, innerAppearance));
      // The strict comparison keeps the first of equals and never picks a block of weight 0, which
      // ends the chain.
      if (weight > most) {
        most = weight;
        heaviest = inner;
        heaviestAppearance = innerAppearance;
      }
    }
    if (!heaviest) {
      break;
    }
    chain.push_back(heaviest->name);
    seen.insert(heaviest);
    current = heaviest;
    // The appearance moves down with the block, since the next level's counts depend on it.
    currentAppearance = heaviestAppearance;
  }
  return chain;
}

std::string blockChainText(const std::vector<std::string>& chain) {
  std::string text;
  for (const std::string& name : chain) {
    text += (text.empty() ? "" : " > ") + quoted(name);
  }
  return text;
}

}  // namespace dxfprep
