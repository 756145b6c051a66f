/*
 * Turns tables of whole-number stroke points into glyphs built of lines and arcs, measured in cap
 * heights. A lookup by name builds the font on its first request and hands out the same object
 * from then on. Building splits each raw glyph into strokes at the pen-up marks, replaces runs of
 * points by arcs where they fit, and scales the pieces last, because the fitting tolerances are in
 * font units.
 */
#include "curves/stroke_font.h"

#include <cmath>
#include <map>
#include <memory>

#include "base/angles.h"
#include "curves/font_data.h"

namespace dxfprep {
namespace {

constexpr char32_t firstCode = 32;
constexpr double fitTolerance = 0.5;  // font units
constexpr int leastArcPoints = 4;

struct Circle {
  Vec2 centre;
  double radius = 0;
};

// The circle through three points; none where they lie on a line.
bool circleThrough(Vec2 a, Vec2 b, Vec2 c, Circle& circle) {
  double d = 2 * cross(b - a, c - a);
  // For points in whole units the cross product is a whole number, so d is either 0 or at least 2
  // in size.
  if (std::fabs(d) < 1e-9) {
    return false;
  }
  Vec2 ab = b - a;
  Vec2 ac = c - a;
  double ab2 = dot(ab, ab);
  double ac2 = dot(ac, ac);
  // For a = (0, 0), b = (2, 0), c = (0, 2), d is 8 and the offset (1, 1), the centre as seen from
  // a.
  Vec2 offset{(ac.y * ab2 - ab.y * ac2) / d, (ab.x * ac2 - ac.x * ab2) / d};
  circle.centre = a + offset;
  circle.radius = length(offset);
  return true;
}

double angleOf(Vec2 v) {
  return std::atan2(v.y, v.x);
}

// The signed turn from angle a to angle b, within half a turn.
double turn(double a, double b) {
  // From 170 to -170 degrees the plain difference is -340; adding a turn gives the true step of
  // 20.
  double t = b - a;
  while (t > pi) {
    t -= 2 * pi;
  }
  while (t < -pi) {
    t += 2 * pi;
  }
  return t;
}

// Whether points[from..to] lie on one circle, by the rules of StrokeFont.
bool fitsArc(const std::vector<Vec2>& points, size_t from, size_t to,
             double capUnits, Circle& circle) {
  // The circle is written even when the run is then refused, so callers may read it only after
  // true.
  if (!circleThrough(points[from], points[(from + to) / 2], points[to],
                     circle) ||
      circle.radius > 2 * capUnits) {
    return false;
  }
  double sweep = 0;
  double direction = 0;
  for (size_t k = from; k <= to; ++k) {
    if (std::fabs(length(points[k] - circle.centre) - circle.radius) >
        fitTolerance) {
      return false;
    }
    if (k == from) {
      continue;
    }
    double step = turn(angleOf(points[k - 1] - circle.centre),
                       angleOf(points[k] - circle.centre));
    // Between two points the arc leaves their chord by its sagitta.
    double sagitta = circle.radius * (1 - std::cos(step / 2));
    // At radius 10 a step of 30 degrees has a sagitta of 0.34 and passes; one of 60 degrees has
    // 1.34 and fails.
    if (std::fabs(step) >= pi / 2 || step == 0 || sagitta > fitTolerance ||
        (direction != 0 && (step > 0) != (direction > 0))) {
      return false;
    }
    direction = step;
    sweep += step;
  }
  return std::fabs(sweep) < 2 * pi - 1e-6;
}

double degrees(double radians) {
  return radians * 180 / pi;
}

// The pieces of one stroke, in font units with y up.
void fitStroke(const std::vector<Vec2>& points, double capUnits,
               std::vector<GlyphPiece>& pieces) {
  size_t from = 0;
  while (from + 1 < points.size()) {
    size_t to = points.size() - 1;
    Circle circle;
    // Tries the longest run first. With ten points and from = 0, to falls from 9 to 3; ending at 2
    // means that no arc fitted, which the test after the loop relies on.
    for (; to >= from + leastArcPoints - 1; --to) {
      if (fitsArc(points, from, to, capUnits, circle)) {
        break;
      }
    }
    GlyphPiece piece;
    if (to >= from + leastArcPoints - 1) {
      piece.arc = true;
      piece.centre = circle.centre;
      piece.radius = circle.radius;
      double a = degrees(angleOf(points[from] - circle.centre));
      double b = degrees(angleOf(points[to] - circle.centre));
      // The end lying left of the first step means a counter-clockwise run. A clockwise one swaps
      // its angles, while start and end keep the drawing order.
      bool counterClockwise =
          cross(points[from + 1] - points[from], points[to] - points[from]) > 0;
      piece.startDegrees = counterClockwise ? a : b;
      piece.endDegrees = counterClockwise ? b : a;
    } else {
      to = from + 1;
    }
    piece.start = points[from];
    piece.end = points[to];
    pieces.push_back(piece);
    // The next piece begins at the point where this one ended, so the stroke stays joined.
    from = to;
  }
}

void scalePiece(GlyphPiece& piece, double scale) {
  piece.start = scale * piece.start;
  piece.end = scale * piece.end;
  piece.centre = scale * piece.centre;
  piece.radius *= scale;
}

const RawGlyph* rawGlyph(const RawFont& font, char32_t code) {
  // The lower bound must be tested first: the subtraction is unsigned and would wrap.
  if (code < firstCode ||
      code - firstCode >= static_cast<char32_t>(font.glyphCount)) {
    return nullptr;
  }
  return &font.glyphs[code - firstCode];
}

}  // namespace

// rawIndex is not checked here; it must be a valid index into rawFonts, as find passes.
StrokeFont::StrokeFont(int rawIndex) {
  const RawFont& font = rawFonts[rawIndex];
  // The cap height and baseline are those of the H.
  int top = 0;
  int baseline = 0;
  if (const RawGlyph* h = rawGlyph(font, 'H')) {
    for (int i = 0; i < h->pointCount; ++i) {
      int y = h->points[2 * i + 1];
      if (y != rawPenUp) {
        top = i == 0 ? y : std::min(top, y);
        baseline = i == 0 ? y : std::max(baseline, y);
      }
    }
  }
  // Without an H both heights stay 0 and the divisor becomes 1, which leaves sizes in font units.
  double capUnits = baseline > top ? baseline - top : 1;
  int lowest = baseline;
  glyphs_.resize(font.glyphCount);
  for (int index = 0; index < font.glyphCount; ++index) {
    const RawGlyph& raw = font.glyphs[index];
    FittedGlyph& glyph = glyphs_[index];
    glyph.advance = (raw.right - raw.left) / capUnits;
    std::vector<Vec2> stroke;
    // The extra pass at pointCount flushes the last stroke, and the order of the test keeps it
    // from reading past the points.
    for (int i = 0; i <= raw.pointCount; ++i) {
      bool lifted = i == raw.pointCount || raw.points[2 * i] == rawPenUp;
      if (lifted) {
        fitStroke(stroke, capUnits, glyph.pieces);
        stroke.clear();
        continue;
      }
      int x = raw.points[2 * i];
      int y = raw.points[2 * i + 1];
      // Raw y grows downward, so the largest y is the lowest point.
      lowest = std::max(lowest, y);
      Vec2 point{static_cast<double>(x - raw.left),
                 static_cast<double>(baseline - y)};
      // A repeated point would make a step of zero, which fitsArc refuses, or a line without
      // length.
      if (stroke.empty() || point.x != stroke.back().x ||
          point.y != stroke.back().y) {
        stroke.push_back(point);
      }
    }
    for (GlyphPiece& piece : glyph.pieces) {
      scalePiece(piece, 1 / capUnits);
    }
  }
  descent_ = (lowest - baseline) / capUnits;
}

const FittedGlyph* StrokeFont::glyph(char32_t code) const {
  if (code < firstCode || code - firstCode >= glyphs_.size()) {
    return nullptr;
  }
  const FittedGlyph& glyph = glyphs_[code - firstCode];
  // A glyph without strokes stands for a character the font lacks, but
  // for the space.
  if (glyph.pieces.empty() && code != ' ') {
    return nullptr;
  }
  return &glyph;
}

const StrokeFont* StrokeFont::find(const std::string& name) {
  // Entries are never erased, so the pointers handed out stay valid while the map lives.
  static std::map<std::string, std::unique_ptr<StrokeFont>> fitted;
  auto known = fitted.find(name);
  if (known != fitted.end()) {
    return known->second.get();
  }
  for (int index = 0; index < rawFontCount; ++index) {
    if (name == rawFonts[index].name) {
      auto font = std::make_unique<StrokeFont>(index);
      return fitted.emplace(name, std::move(font)).first->second.get();
    }
  }
  return nullptr;
}

std::vector<std::string> StrokeFont::names() {
  std::vector<std::string> all;
  for (int index = 0; index < rawFontCount; ++index) {
    all.push_back(rawFonts[index].name);
  }
  return all;
}

}  // namespace dxfprep
