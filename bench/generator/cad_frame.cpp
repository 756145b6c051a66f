// What a CAD program writes in a drawing's HEADER and TABLES beside the few
// variables and tables every generated drawing has: the settings of the
// drawing, its view port, its application names and its dimension style.
// None of it grows with the drawing.

#include <cstdint>

#include "drawing_layout.h"
#include "dxf_sink.h"

namespace {

constexpr std::int64_t micros = microsPerUnit;

struct IntegerSetting {
  std::string_view name;
  int value;
};

struct RealSetting {
  std::string_view name;
  std::int64_t micros;
};

struct TextSetting {
  std::string_view name;
  int code;
  std::string_view value;
};

// The modes and counts of the drawing, group 70 each.
constexpr IntegerSetting integerSettings[] = {
    {"$ORTHOMODE", 0},  {"$REGENMODE", 1}, {"$FILLMODE", 1}, {"$QTEXTMODE", 0},
    {"$MIRRTEXT", 1},   {"$DRAGMODE", 2},  {"$OSMODE", 0},   {"$ATTMODE", 1},
    {"$LIMCHECK", 0},   {"$COORDS", 1},    {"$ATTDIA", 0},   {"$ATTREQ", 1},
    {"$AUNITS", 0},     {"$AUPREC", 0},    {"$PDMODE", 0},   {"$SPLINETYPE", 6},
    {"$SPLINESEGS", 8}, {"$DIMTOL", 0},    {"$DIMLIM", 0},   {"$DIMTIH", 1},
    {"$DIMTOH", 1},     {"$DIMTAD", 0},    {"$DIMZIN", 0},   {"$DIMALT", 0},
    {"$DIMTIX", 0},
};

// Sizes and factors, group 40 each.
constexpr RealSetting realSettings[] = {
    {"$TEXTSIZE", 2'500'000}, {"$TRACEWID", 1'000'000},
    {"$DIMSCALE", micros},    {"$DIMASZ", 2'500'000},
    {"$DIMEXO", 625'000},     {"$DIMDLI", 3'750'000},
    {"$DIMEXE", 1'250'000},   {"$DIMTXT", 2'500'000},
    {"$DIMCEN", 2'500'000},   {"$DIMALTF", 25'400'000},
    {"$DIMLFAC", micros},     {"$DIMTFAC", micros},
    {"$DIMGAP", 625'000},     {"$SKETCHINC", 1'000'000},
    {"$FILLETRAD", 0},        {"$CHAMFERA", 0},
    {"$PDSIZE", 0},           {"$PLINEWID", 0},
};

// Names, each with its group.
constexpr TextSetting textSettings[] = {
    {"$TEXTSTYLE", 7, "STANDARD"},
    {"$CELTYPE", 6, "BYLAYER"},
    {"$DIMSTYLE", 2, "STANDARD"},
    {"$MENU", 1, "acad"},
};

void writeViewPortTable(DxfSink& sink, std::int64_t width,
                        std::int64_t height) {
  sink.text(0, "TABLE");
  sink.text(2, "VPORT");
  sink.integer(70, 1);
  sink.text(0, "VPORT");
  sink.text(2, "*ACTIVE");
  sink.integer(70, 0);
  sink.real(10, 0);
  sink.real(20, 0);
  sink.real(11, micros);
  sink.real(21, micros);
  sink.real(12, width / 2);
  sink.real(22, height / 2);
  sink.real(40, height);
  sink.real(41, width * micros / height);
  sink.real(42, 50 * micros);
  sink.integer(71, 0);
  sink.integer(72, 100);
  sink.integer(76, 0);
  sink.text(0, "ENDTAB");
}

// Tables the drawing uses no entry of: they are written empty.
void writeEmptyTable(DxfSink& sink, std::string_view name) {
  sink.text(0, "TABLE");
  sink.text(2, name);
  sink.integer(70, 0);
  sink.text(0, "ENDTAB");
}

void writeApplicationTable(DxfSink& sink) {
  sink.text(0, "TABLE");
  sink.text(2, "APPID");
  sink.integer(70, 1);
  sink.text(0, "APPID");
  sink.text(2, "ACAD");
  sink.integer(70, 0);
  sink.text(0, "ENDTAB");
}

void writeDimensionStyleTable(DxfSink& sink) {
  sink.text(0, "TABLE");
  sink.text(2, "DIMSTYLE");
  sink.integer(70, 1);
  sink.text(0, "DIMSTYLE");
  sink.text(2, "STANDARD");
  sink.integer(70, 0);
  sink.real(40, micros);
  sink.real(41, 2'500'000);
  sink.real(140, 2'500'000);
  sink.integer(77, 0);
  sink.text(0, "ENDTAB");
}

}  // namespace

void writeDrawingSettings(DxfSink& sink) {
  for (const IntegerSetting& setting : integerSettings) {
    sink.text(9, setting.name);
    sink.integer(70, setting.value);
  }
  for (const RealSetting& setting : realSettings) {
    sink.text(9, setting.name);
    sink.real(40, setting.micros);
  }
  for (const TextSetting& setting : textSettings) {
    sink.text(9, setting.name);
    sink.text(setting.code, setting.value);
  }
  sink.text(9, "$CECOLOR");
  sink.integer(62, 256);
}

void writeDrawingTables(DxfSink& sink, std::int64_t width,
                        std::int64_t height) {
  writeViewPortTable(sink, width, height);
  writeEmptyTable(sink, "VIEW");
  writeEmptyTable(sink, "UCS");
  writeApplicationTable(sink);
  writeDimensionStyleTable(sink);
}
