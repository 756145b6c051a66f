// The generator's entities, each written group by group.
#pragma once

#include <cstdint>
#include <string_view>

class DxfSink;

struct Point {
  std::int64_t x;
  std::int64_t y;
};

// The common groups of an entity. A colour of 0 and an empty linetype mean
// "by layer", which exporters express by leaving the group out.
struct EntityStyle {
  std::string_view layer;
  int colour = 0;
  std::string_view linetype = {};
};

// Group 0 with the name, then handle, layer, linetype and colour.
void beginEntity(DxfSink& sink, std::string_view name,
                 const EntityStyle& style);

void writeLineEntity(DxfSink& sink, const EntityStyle& style, Point start,
                     Point end);
void writeCircleEntity(DxfSink& sink, const EntityStyle& style, Point centre,
                       std::int64_t radius);
// Angles in millionths of a degree, counter-clockwise from start to end.
void writeArcEntity(DxfSink& sink, const EntityStyle& style, Point centre,
                    std::int64_t radius, std::int64_t startAngle,
                    std::int64_t endAngle);
