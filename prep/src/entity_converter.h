#pragma once

#include <string>
#include <vector>

#include "block_table.h"
#include "entity.h"
#include "planar_mapper.h"
#include "report.h"
#include "shapes.h"

namespace dxfprep {

// Turns each entity of the input into the entities the converter reads, in
// world coordinates, and counts what became of it.
class EntityConverter {
 public:
  EntityConverter(ShapeSink& sink, Report& report, const BlockTable& blocks,
                  double tolerance);

  // Converts the entity; entities that belong to it (a POLYLINE's vertices,
  // an INSERT's attributes) are taken from the source.
  void convert(const Entity& entity, EntitySource& source,
               const Affine& placement);

 private:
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
  void leavePaperSpace(const Entity& entity, EntitySource& source);
  void skipAttributes(const Entity& insert, EntitySource& source);
  void record(const std::string& type, const MapResult& result, bool exact);

  ShapeSink& sink_;
  Report& report_;
  const BlockTable& blocks_;
  double tolerance_;
  PlanarMapper mapper_;
  std::vector<std::string> openBlocks_;  // the chain of blocks being drawn
};

}  // namespace dxfprep
