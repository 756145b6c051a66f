/*
 * Writes entities as runs of groups: beginEntity puts out the name and the common groups, and the
 * writers add their geometry after it. The handle is taken from the sink in beginEntity, so
 * entities are numbered in the order of the calls.
 */
#include "entity_primitives.h"

#include "dxf_sink.h"

void beginEntity(DxfSink& sink, std::string_view name,
                 const EntityStyle& style) {
  sink.text(0, name);
  sink.handle();
  sink.text(8, style.layer);
  if (!style.linetype.empty()) {
    sink.text(6, style.linetype);
  }
  if (style.colour != 0) {
    sink.integer(62, style.colour);
  }
}

void writeLineEntity(DxfSink& sink, const EntityStyle& style, Point start,
                     Point end) {
  beginEntity(sink, "LINE", style);
  sink.point(10, start.x, start.y);
  sink.point(11, end.x, end.y);
}

void writeCircleEntity(DxfSink& sink, const EntityStyle& style, Point centre,
                       std::int64_t radius) {
  beginEntity(sink, "CIRCLE", style);
  sink.point(10, centre.x, centre.y);
  sink.real(40, radius);
}

void writeArcEntity(DxfSink& sink, const EntityStyle& style, Point centre,
                    std::int64_t radius, std::int64_t startAngle,
                    std::int64_t endAngle) {
  beginEntity(sink, "ARC", style);
  sink.point(10, centre.x, centre.y);
  sink.real(40, radius);
  // The end may be smaller than the start: 300 and 30 describe an arc of 90 degrees through zero.
  sink.real(50, startAngle);
  sink.real(51, endAngle);
}
