// The BLOCKS section: a few symbols that the INSERT entities refer to. Their
// LINE and CIRCLE entities stand outside the ENTITIES section, where a
// converter must pass them over.

#include <cstdint>

#include "drawing_layout.h"
#include "dxf_sink.h"
#include "entity_primitives.h"

namespace {

constexpr EntityStyle blockStyle{layers[0].name};

void beginBlock(DxfSink& sink, std::string_view name) {
  sink.text(0, "BLOCK");
  sink.text(8, layers[0].name);
  sink.text(2, name);
  sink.integer(70, 0);
  sink.point(10, 0, 0);
  sink.text(3, name);
}

void endBlock(DxfSink& sink) {
  sink.text(0, "ENDBLK");
  sink.handle();
  sink.text(8, layers[0].name);
}

void closedOutline(DxfSink& sink, std::span<const Point> corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    writeLineEntity(sink, blockStyle, corners[i],
                    corners[(i + 1) % corners.size()]);
  }
}

// A hexagon head seen from above (across corners 14.4 mm) with the bolt's
// circle inside it.
void writeBoltBlock(DxfSink& sink) {
  static constexpr Point hexagon[] = {
      {7'200'000, 0},  {3'600'000, 6'235'383},   {-3'600'000, 6'235'383},
      {-7'200'000, 0}, {-3'600'000, -6'235'383}, {3'600'000, -6'235'383},
  };
  beginBlock(sink, blockNames[0]);
  closedOutline(sink, hexagon);
  writeCircleEntity(sink, blockStyle, {0, 0}, 4'000'000);
  endBlock(sink);
}

void writeWasherBlock(DxfSink& sink) {
  beginBlock(sink, blockNames[1]);
  writeCircleEntity(sink, blockStyle, {0, 0}, 8'000'000);
  writeCircleEntity(sink, blockStyle, {0, 0}, 4'200'000);
  endBlock(sink);
}

// The frame of the sheet and the boxes of its title block.
void writeTitleFrameBlock(DxfSink& sink) {
  constexpr std::int64_t margin = 10'000'000;
  constexpr std::int64_t right = sheetWidth - margin;
  constexpr std::int64_t top = sheetHeight - margin;
  constexpr std::int64_t titleLeft = right - 180'000'000;
  constexpr std::int64_t titleTop = margin + 56'000'000;
  static constexpr Point frame[] = {
      {margin, margin}, {right, margin}, {right, top}, {margin, top}};
  beginBlock(sink, blockNames[2]);
  closedOutline(sink, frame);
  writeLineEntity(sink, blockStyle, {titleLeft, margin}, {titleLeft, titleTop});
  writeLineEntity(sink, blockStyle, {titleLeft, titleTop}, {right, titleTop});
  for (std::int64_t row = 1; row < 7; ++row) {
    const std::int64_t y = margin + row * 8'000'000;
    writeLineEntity(sink, blockStyle, {titleLeft, y}, {right, y});
  }
  endBlock(sink);
}

}  // namespace

void writeBlocksSection(DxfSink& sink) {
  sink.text(0, "SECTION");
  sink.text(2, "BLOCKS");
  writeBoltBlock(sink);
  writeWasherBlock(sink);
  writeTitleFrameBlock(sink);
  sink.text(0, "ENDSEC");
}
