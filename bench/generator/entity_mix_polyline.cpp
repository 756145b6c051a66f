// POLYLINE entities: outlines of 2 to 20 vertices, some closed, some with
// arcs, each followed by its VERTEX entities and SEQEND.

#include <span>

#include "drawing_layout.h"
#include "dxf_sink.h"
#include "entity_mix.h"
#include "random_source.h"

namespace {

// Bulges of the arcs exporters produce most: fillets of 30, 45, 60 and 90
// degrees, half circles and the 270 degree ends of slots.
constexpr std::int64_t bulges[] = {131'652, 198'912,   267'949,
                                   414'214, 1'000'000, 2'414'214};

}  // namespace

void EntityMix::writePolyline() {
  const EntityStyle style =
      pickStyle(random_.percentChance(85) ? outline : hidden);
  const bool closed = random_.percentChance(kind_.cad ? 40 : 35);
  const bool withArcs = random_.percentChance(kind_.cad ? 33 : 40);
  beginEntity(sink_, "POLYLINE", style);
  sink_.integer(66, 1);
  sink_.point(10, 0, 0);
  sink_.integer(70, closed ? 1 : 0);

  const std::int64_t vertexCount = random_.between(2, 20);
  Point at = pointOnSheet();
  for (std::int64_t i = 0; i < vertexCount; ++i) {
    const bool curved = withArcs && random_.percentChance(35);
    writeVertex(style, at, curved ? pickBulge() : 0);
    at = stepFrom(at);
  }
  sink_.text(0, "SEQEND");
  sink_.handle();
  sink_.text(8, style.layer);
  ++counts_.polylines;
}

// A straight vertex leaves out group 42 and a plain vertex its flags
// (group 70), as exporters leave out groups at their default.
void EntityMix::writeVertex(const EntityStyle& style, Point at,
                            std::int64_t bulge) {
  sink_.text(0, "VERTEX");
  sink_.handle();
  sink_.text(8, style.layer);
  sink_.point(10, at.x, at.y);
  if (bulge != 0) {
    sink_.real(42, bulge);
  }
  ++counts_.vertices;
}

std::int64_t EntityMix::pickBulge() {
  const std::int64_t bulge =
      random_.pick(std::span<const std::int64_t>(bulges));
  return random_.percentChance(50) ? bulge : -bulge;
}
