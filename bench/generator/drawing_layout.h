// The generated drawing's sheet, layers and block names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fixed_point.h"

// What the sections of one drawing share: the sheet, the layers and the
// names of the blocks. No name here equals an entity or section name, since
// a value line that did would read as one.

struct Layer {
  std::string_view name;
  int colour;
  std::string_view linetype;
};

inline constexpr Layer layers[] = {
    {"0", 7, "CONTINUOUS"},          {"OUTLINE", 7, "CONTINUOUS"},
    {"HOLES", 1, "CONTINUOUS"},      {"CENTER", 3, "CENTER"},
    {"HIDDEN", 2, "DASHED"},         {"DIMENSIONS", 4, "CONTINUOUS"},
    {"ANNOTATION", 6, "CONTINUOUS"},
};

// Indices into layers.
inline constexpr int layerZero = 0, outline = 1, holes = 2, center = 3,
                     hidden = 4, dimensions = 5, annotation = 6;

inline constexpr std::string_view linetypes[] = {"CONTINUOUS", "DASHED",
                                                 "CENTER"};

inline constexpr std::string_view blockNames[] = {"BOLT_M8", "WASHER_8",
                                                  "TITLE_FRAME"};

// An A0 sheet in millimetres, lower left corner at the origin.
inline constexpr std::int64_t sheetWidth = 1189 * microsPerUnit;
inline constexpr std::int64_t sheetHeight = 841 * microsPerUnit;

class DxfSink;

// A sheet of `scale` times the A0 sheet. A CAD-style drawing's HEADER holds
// the drawing's settings too, some sixty variables in all, and its TABLES
// the view port, view, UCS, application and dimension style tables.
void writeHeaderSection(DxfSink& sink, std::uint64_t handleSeed,
                        std::int64_t scale = 1, bool cadStyle = false);
void writeTablesSection(DxfSink& sink, std::int64_t scale = 1,
                        bool cadStyle = false);
// The settings and tables of a CAD-style drawing (cad_frame.cpp).
void writeDrawingSettings(DxfSink& sink);
void writeDrawingTables(DxfSink& sink, std::int64_t width, std::int64_t height);
void writeBlocksSection(DxfSink& sink);

void beginEntitiesSection(DxfSink& sink);
void endEntitiesAndFile(DxfSink& sink);
// Bytes that endEntitiesAndFile writes.
inline constexpr std::uint64_t trailerBytes = 23;
