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

// What sets one mix apart from another.
struct MixKind {
  // Leaves out the texts, points and inserts: every entity gives records.
  bool dense = false;
  // As CAD programs draw a plant 1:1 in millimetres: positions and lengths
  // ten times those of the sheet, so coordinates run to five integer
  // digits; 40 % of the polylines closed and a third of them with bulges.
  bool cad = false;
};

// How much larger than the sheet a CAD-style drawing's plant is.
inline constexpr std::int64_t cadScale = 10;

// Writes the entities of a drawing one at a time in the mix of a typical
// mechanical sheet: by count 45 % LINE, 15 % ARC, 10 % CIRCLE, 20 % POLYLINE
// and 10 % TEXT, POINT and INSERT. A dense mix leaves out the texts, points
// and inserts: every entity gives records, in the same proportions.
class EntityMix {
 public:
  EntityMix(DxfSink& sink, RandomSource& random, MixKind kind = {});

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
  MixKind kind_;
  // Positions and lengths are those of the sheet times this.
  std::int64_t scale_;
  EntityCounts counts_;
};
