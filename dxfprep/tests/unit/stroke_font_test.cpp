#include "curves/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/angles.h"
#include "curves/font_data.h"

namespace {

using dxfprep::FittedGlyph;
using dxfprep::GlyphPiece;
using dxfprep::StrokeFont;
using dxfprep::Vec2;

constexpr int capUnits = 21;  // the H of both fonts spans y -12..9
constexpr int baselineY = 9;
constexpr double halfUnit = 0.5 / capUnits;

double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  double along = dot(ab, ab) > 0 ? dot(p - a, ab) / dot(ab, ab) : 0;
  along = std::clamp(along, 0.0, 1.0);
  return length(p - (a + along * ab));
}

Vec2 pointOn(const GlyphPiece& piece, double t) {
  if (!piece.arc) {
    return piece.start + t * (piece.end - piece.start);
  }
  double sweep = piece.endDegrees - piece.startDegrees;
  if (sweep < 0) {
    sweep += 360;
  }
  double angle = dxfprep::radiansOf(piece.startDegrees + t * sweep);
  return piece.centre + piece.radius * Vec2{std::cos(angle), std::sin(angle)};
}

// The font's strokes as the .jhf file gives them, in cap heights up from
// the baseline and on from the left bound.
std::vector<std::vector<Vec2>> rawStrokes(const dxfprep::RawGlyph& raw) {
  std::vector<std::vector<Vec2>> strokes(1);
  for (int i = 0; i < raw.pointCount; ++i) {
    if (raw.points[2 * i] == dxfprep::rawPenUp) {
      strokes.emplace_back();
      continue;
    }
    strokes.back().push_back(
        {static_cast<double>(raw.points[2 * i] - raw.left) / capUnits,
         static_cast<double>(baselineY - raw.points[2 * i + 1]) / capUnits});
  }
  return strokes;
}

// The fitted pieces against the plain strokes: every piece stays within
// a font unit of the strokes, every stroke point lies within half a unit
// of a piece (sampled finely: a little more), and
// the advance is the bounds' difference.
TEST(StrokeFont, PiecesFollowTheStrokesOfEveryGlyph) {
  for (int font = 0; font < dxfprep::rawFontCount; ++font) {
    const dxfprep::RawFont& raw = dxfprep::rawFonts[font];
    const StrokeFont* fitted = StrokeFont::find(raw.name);
    ASSERT_NE(fitted, nullptr);
    for (int index = 1; index < raw.glyphCount; ++index) {
      SCOPED_TRACE(std::string(raw.name) + " glyph " + std::to_string(index));
      const FittedGlyph* glyph = fitted->glyph(32 + index);
      if (raw.glyphs[index].pointCount == 0) {
        EXPECT_EQ(glyph, nullptr);
        continue;
      }
      ASSERT_NE(glyph, nullptr);
      EXPECT_DOUBLE_EQ(glyph->advance,
                       static_cast<double>(raw.glyphs[index].right -
                                           raw.glyphs[index].left) /
                           capUnits);
      std::vector<std::vector<Vec2>> strokes = rawStrokes(raw.glyphs[index]);
      auto nearStrokes = [&](Vec2 p) {
        double best = 1e9;
        for (const auto& stroke : strokes) {
          for (size_t i = 0; i + 1 < stroke.size(); ++i) {
            best =
                std::min(best, distanceToSegment(p, stroke[i], stroke[i + 1]));
          }
          if (stroke.size() == 1) {
            best = std::min(best, length(p - stroke[0]));
          }
        }
        return best;
      };
      for (const GlyphPiece& piece : glyph->pieces) {
        for (int step = 0; step <= 16; ++step) {
          EXPECT_LE(nearStrokes(pointOn(piece, step / 16.0)),
                    2 * halfUnit + 1e-9);
        }
      }
      for (const auto& stroke : strokes) {
        for (Vec2 p : stroke) {
          if (stroke.size() < 2) {
            continue;
          }
          double best = 1e9;
          for (const GlyphPiece& piece : glyph->pieces) {
            for (int step = 0; step <= 64; ++step) {
              best = std::min(best, length(p - pointOn(piece, step / 64.0)));
            }
          }
          EXPECT_LE(best, halfUnit + 0.02);
        }
      }
    }
  }
}

// Round glyphs are arcs: an o of the sans is two, with no line.
TEST(StrokeFont, RoundGlyphsAreArcs) {
  const FittedGlyph* o = StrokeFont::find("sans")->glyph('o');
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(o->pieces.size(), 2U);
  EXPECT_TRUE(o->pieces[0].arc);
  EXPECT_TRUE(o->pieces[1].arc);
  EXPECT_EQ(StrokeFont::find("mono"), nullptr);
  EXPECT_EQ(StrokeFont::find("sans")->glyph(0x20AC), nullptr);
}

}  // namespace
