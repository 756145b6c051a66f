// The one home of the single-stroke fonts' data as kept in the repository
// (dxfprep/fonts/), made into this table at build time.
#pragma once

namespace dxfprep {

// Coordinates in font units, y pointing down as in the .jhf files; a point
// (rawPenUp, rawPenUp) lifts the pen.
inline constexpr int rawPenUp = -128;

struct RawGlyph {
  int left;   // where the pen stands before the glyph
  int right;  // and after it
  int pointCount;
  const signed char* points;  // x, y pairs
};

// Glyphs in character order from the space (32) on.
struct RawFont {
  const char* name;
  int glyphCount;
  const RawGlyph* glyphs;
};

extern const RawFont rawFonts[];
extern const int rawFontCount;

}  // namespace dxfprep
