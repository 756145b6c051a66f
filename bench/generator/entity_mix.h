// The mix of entities of a generated drawing.
#pragma once

#include <cstdint>

#include "entity_primitives.h"

class DxfSink;
class RandomSource;

// How many entities of each kind have been written.
struct EntityCounts {
  std::uint64_t lines = 0;
  std::uint64_t arcs = 0;
  std::uint64_t circles = 0;
  std::uint64_t polylines = 0;
  std::uint64_t vertices = 0;
  std::uint64_t passedOver = 0;
};

// Writes the entities of a drawing one at a time in the mix of a typical
// mechanical sheet: by count 45 % LINE, 15 % ARC, 10 % CIRCLE, 20 % POLYLINE
// and 10 % TEXT, POINT and INSERT. A dense mix leaves out the texts, points
// and inserts: every entity gives records, in the same proportions.
class EntityMix {
 public:
  EntityMix(DxfSink& sink, RandomSource& random, bool dense = false);

  void writeOne();

  const EntityCounts& counts() const {
    return counts_;
  }

 private:
  void writeLine();
  void writeArc();
  void writeCircle();
  void writePolyline();
  void writeVertex(const EntityStyle& style, Point at, std::int64_t bulge);
  void writeText();
  void writePoint();
  void writeInsert();

  EntityStyle pickStyle(int layerIndex);
  Point pointOnSheet();
  Point stepFrom(Point from);
  std::int64_t pickBulge();

  DxfSink& sink_;
  RandomSource& random_;
  bool dense_;
  EntityCounts counts_;
};
