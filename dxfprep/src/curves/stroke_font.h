// The single-stroke fonts text is lettered with: each glyph's strokes as
// lines, and as arcs where a run of its points lies on a circle.
#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"

namespace dxfprep {

// One stroke piece of a glyph, in cap heights from the glyph's origin on
// the baseline: a line from start to end, or an arc counter-clockwise from
// startDegrees to endDegrees.
struct GlyphPiece {
  bool arc = false;
  Vec2 start;
  Vec2 end;
  Vec2 centre;
  double radius = 0;
  double startDegrees = 0;
  double endDegrees = 0;
};

struct FittedGlyph {
  double advance = 0;  // how far the pen moves on, in cap heights
  std::vector<GlyphPiece> pieces;
};

// The font's glyphs, fitted once: a run of at least four stroke points
// becomes one arc where each point lies within half a font unit of it (the
// font's points are whole units, so its curves are known no finer), it
// turns one way by less than a quarter turn a point, leaving the chord
// between two points by at most half a unit too (so it stays within one
// unit of the strokes), and its radius is at most twice the cap height.
class StrokeFont {
 public:
  // The font kept under the name; nullptr when none is.
  static const StrokeFont* find(const std::string& name);
  // The names of the kept fonts, the one drawn unless another is chosen
  // first.
  static std::vector<std::string> names();

  // The glyph of the character; nullptr where the font lacks it.
  const FittedGlyph* glyph(char32_t code) const;
  // How far the lowest stroke (of a g or p) reaches below the baseline.
  double descent() const {
    return descent_;
  }

  explicit StrokeFont(int rawIndex);

 private:
  std::vector<FittedGlyph> glyphs_;  // from the space (32) on
  double descent_ = 0;
};

}  // namespace dxfprep
