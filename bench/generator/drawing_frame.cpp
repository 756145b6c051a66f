// The HEADER and TABLES sections and the file's end: the parts of a drawing
// that do not grow with it.

#include <cstdint>

#include "drawing_layout.h"
#include "dxf_sink.h"

namespace {

constexpr std::int64_t micros = microsPerUnit;

void beginSection(DxfSink& sink, std::string_view name) {
  sink.text(0, "SECTION");
  sink.text(2, name);
}

void pointVariable(DxfSink& sink, std::string_view name, std::int64_t x,
                   std::int64_t y) {
  sink.text(9, name);
  sink.point(10, x, y);
}

// Writes groups 10 and 20 alone. DxfSink::point would add group 30, which the two-dimensional
// drawing limits do not have.
void planeVariable(DxfSink& sink, std::string_view name, std::int64_t x,
                   std::int64_t y) {
  sink.text(9, name);
  sink.real(10, x);
  sink.real(20, y);
}

void integerVariable(DxfSink& sink, std::string_view name, int value) {
  sink.text(9, name);
  sink.integer(70, value);
}

// The entry count goes out ahead of the entries, so the caller has to know it beforehand; nothing
// here compares it with what follows.
void beginTable(DxfSink& sink, std::string_view name, int entries) {
  sink.text(0, "TABLE");
  sink.text(2, name);
  sink.integer(70, entries);
}

// A pattern of dash lengths in millionths; negative lengths are gaps.
void linetypeEntry(DxfSink& sink, std::string_view name,
                   std::string_view picture,
                   std::span<const std::int64_t> dashes) {
  // Gaps count with their size, not their sign: the centre pattern gives 1.25 + 0.25 + 0.25 + 0.25
  // = 2 units. An empty span leaves 0 and writes no group 49, as the solid line needs.
  std::int64_t total = 0;
  for (std::int64_t dash : dashes) {
    total += dash < 0 ? -dash : dash;
  }
  sink.text(0, "LTYPE");
  sink.text(2, name);
  sink.integer(70, 0);
  sink.text(3, picture);
  sink.integer(72, 65);
  sink.integer(73, static_cast<int>(dashes.size()));
  sink.real(40, total);
  for (std::int64_t dash : dashes) {
    sink.real(49, dash);
  }
}

void writeLinetypeTable(DxfSink& sink) {
  static constexpr std::int64_t dashed[] = {500'000, -250'000};
  static constexpr std::int64_t center[] = {1'250'000, -250'000, 250'000,
                                            -250'000};
  // Keep the 3 in step with the linetypeEntry calls below. A linetype that a layer refers to needs
  // its entry here.
  beginTable(sink, "LTYPE", 3);
  linetypeEntry(sink, linetypes[0], "Solid line", {});
  linetypeEntry(sink, linetypes[1], "__ __ __ __ __ __", dashed);
  linetypeEntry(sink, linetypes[2], "____ _ ____ _ ____", center);
  sink.text(0, "ENDTAB");
}

void writeLayerTable(DxfSink& sink) {
  beginTable(sink, "LAYER", static_cast<int>(std::size(layers)));
  for (const Layer& layer : layers) {
    sink.text(0, "LAYER");
    sink.text(2, layer.name);
    sink.integer(70, 0);
    sink.integer(62, layer.colour);
    sink.text(6, layer.linetype);
  }
  sink.text(0, "ENDTAB");
}

void writeStyleTable(DxfSink& sink) {
  beginTable(sink, "STYLE", 1);
  sink.text(0, "STYLE");
  sink.text(2, "STANDARD");
  sink.integer(70, 0);
  // A height of 0 leaves it open, so a TEXT entity brings its own in group 40.
  sink.real(40, 0);
  sink.real(41, micros);
  sink.real(50, 0);
  sink.integer(71, 0);
  sink.real(42, 2'500'000);
  sink.text(3, "txt");
  sink.text(4, "");
  sink.text(0, "ENDTAB");
}

}  // namespace

// The header goes out before the first handle is taken, so handleSeed must be an upper bound
// worked out by the caller. The extents grow with scale: 10 puts the upper corner at 11890, 8410.
void writeHeaderSection(DxfSink& sink, std::uint64_t handleSeed,
                        std::int64_t scale, bool cadStyle) {
  beginSection(sink, "HEADER");
  sink.text(9, "$ACADVER");
  sink.text(1, "AC1009");
  pointVariable(sink, "$INSBASE", 0, 0);
  pointVariable(sink, "$EXTMIN", 0, 0);
  pointVariable(sink, "$EXTMAX", sheetWidth * scale, sheetHeight * scale);
  planeVariable(sink, "$LIMMIN", 0, 0);
  planeVariable(sink, "$LIMMAX", sheetWidth * scale, sheetHeight * scale);
  if (cadStyle) {
    writeDrawingSettings(sink);
  }
  sink.text(9, "$LTSCALE");
  sink.real(40, micros);
  integerVariable(sink, "$LUNITS", 2);
  integerVariable(sink, "$LUPREC", 4);
  sink.text(9, "$CLAYER");
  sink.text(8, layers[0].name);
  integerVariable(sink, "$HANDLING", 1);
  sink.text(9, "$HANDSEED");
  // formatHex adds no terminator, so the view is built from the length it returns; 64 bits take 16
  // digits at most, which fit the 24 characters.
  char seedText[maxMicrosText];
  sink.text(5, {seedText, formatHex(handleSeed, seedText)});
  sink.text(0, "ENDSEC");
}

void writeTablesSection(DxfSink& sink, std::int64_t scale, bool cadStyle) {
  beginSection(sink, "TABLES");
  if (cadStyle) {
    writeDrawingTables(sink, sheetWidth * scale, sheetHeight * scale);
  }
  writeLinetypeTable(sink);
  writeLayerTable(sink);
  writeStyleTable(sink);
  sink.text(0, "ENDSEC");
}

void beginEntitiesSection(DxfSink& sink) {
  beginSection(sink, "ENTITIES");
}

// trailerBytes must equal what this writes: two code lines of 5 bytes, ENDSEC with 8 and EOF with
// 5 make 23. The size loop in writeDrawing counts on it.
void endEntitiesAndFile(DxfSink& sink) {
  sink.text(0, "ENDSEC");
  sink.text(0, "EOF");
}
