#pragma once

#include <string>
#include <vector>

#include "block_count.h"
#include "block_table.h"
#include "entity.h"
#include "entity_budget.h"
#include "planar_mapper.h"
#include "report.h"
#include "shapes.h"

namespace dxfprep {

// Turns each entity of the input into the entities the converter reads, in
// world coordinates, and counts what became of it. The output holds at most
// `maxEntities` entities and vertices: an INSERT that would pass the bound
// is refused before it is drawn, naming the blocks it nests.
class EntityConverter {
 public:
  EntityConverter(ShapeSink& sink, Report& report, const BlockTable& blocks,
                  double tolerance, long long maxEntities);

  // Converts the entity; entities that belong to it (a POLYLINE's vertices,
  // an INSERT's attributes) are taken from the source.
  void convert(const Entity& entity, EntitySource& source,
               const Affine& placement);

 private:
  void dispatch(const Entity& entity, EntitySource& source,
                const Affine& placement);
  void convertLine(const Entity& entity, const Affine& placement);
  void convertCircle(const Entity& entity, const Affine& placement);
  void convertArc(const Entity& entity, const Affine& placement);
  void convertPolyline(const Entity& entity, EntitySource& source,
                       const Affine& placement);
  void convertLightweightPolyline(const Entity& entity,
                                  const Affine& placement);
  void convertCurve(const Entity& entity, const Affine& placement);
  void convertInsert(const Entity& entity, EntitySource& source,
                     const Affine& placement);
  void explodeBlock(const Block& block, const Affine& placement, long line);
  void checkExplosion(const Entity& entity, const Block& block, long copies);
  void leavePaperSpace(const Entity& entity, EntitySource& source);
  void skipAttributes(const Entity& insert, EntitySource& source);
  void record(const std::string& type, const MapResult& result, bool exact);

  std::vector<std::string> openBlocks_;  // the chain of blocks being drawn
  EntityBudget budget_;
  Report& report_;
  const BlockTable& blocks_;
  BlockCounter counter_;
  double tolerance_;
  PlanarMapper mapper_;
};

}  // namespace dxfprep
