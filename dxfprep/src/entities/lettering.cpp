#include "entities/lettering.h"

#include <cctype>
#include <cmath>

#include "base/angles.h"
#include "curves/ocs.h"

namespace dxfprep {
namespace {

constexpr char32_t diameterSign = 0x2300;
constexpr char32_t degreeSign = 0xB0;
constexpr char32_t plusMinusSign = 0xB1;

// The box drawn for a character the font lacks, in cap heights.
constexpr double boxLeft = 0.1;
constexpr double boxRight = 0.6;
constexpr double boxTop = 0.7;
constexpr double boxAdvance = 0.7;

Affine planeMap(Vec2 unitX, Vec2 unitY, Vec2 origin) {
  Affine map;
  map.ex = {unitX.x, unitX.y, 0};
  map.ey = {unitY.x, unitY.y, 0};
  map.origin = {origin.x, origin.y, 0};
  map.identity = false;
  return map;
}

GlyphPiece stroke(Vec2 start, Vec2 end) {
  GlyphPiece piece;
  piece.start = start;
  piece.end = end;
  return piece;
}

Vec3 lifted(Vec2 p) {
  return {p.x, p.y, 0};
}

void drawPieces(const std::vector<GlyphPiece>& pieces, const Affine& map,
                PlanarMapper& mapper) {
  for (const GlyphPiece& piece : pieces) {
    if (piece.arc) {
      mapper.arc(map, lifted(piece.centre), piece.radius, piece.startDegrees,
                 piece.endDegrees);
    } else {
      mapper.lines(map, lifted(piece.start), lifted(piece.end));
    }
  }
}

// The signs the kept fonts lack, made of their own strokes: a circle is
// two half arcs.
const FittedGlyph* composedGlyph(char32_t code) {
  static const FittedGlyph degree = [] {
    FittedGlyph glyph;
    glyph.advance = 0.5;
    for (double from : {0.0, 180.0}) {
      GlyphPiece half;
      half.arc = true;
      half.centre = {0.25, 0.85};
      half.radius = 0.15;
      half.startDegrees = from;
      half.endDegrees = from + 180;
      glyph.pieces.push_back(half);
    }
    return glyph;
  }();
  static const FittedGlyph plusMinus = [] {
    FittedGlyph glyph;
    glyph.advance = 0.8;
    glyph.pieces.push_back(stroke({0.4, 0.3}, {0.4, 0.9}));
    glyph.pieces.push_back(stroke({0.1, 0.6}, {0.7, 0.6}));
    glyph.pieces.push_back(stroke({0.1, 0.1}, {0.7, 0.1}));
    return glyph;
  }();
  static const FittedGlyph diameter = [] {
    FittedGlyph glyph;
    glyph.advance = 0.9;
    for (double from : {0.0, 180.0}) {
      GlyphPiece half;
      half.arc = true;
      half.centre = {0.45, 0.4};
      half.radius = 0.35;
      half.startDegrees = from;
      half.endDegrees = from + 180;
      glyph.pieces.push_back(half);
    }
    glyph.pieces.push_back(stroke({0.05, 0}, {0.85, 0.8}));
    return glyph;
  }();
  switch (code) {
    case degreeSign:
      return &degree;
    case plusMinusSign:
      return &plusMinus;
    case diameterSign:
      return &diameter;
    default:
      return nullptr;
  }
}

const FittedGlyph* glyphOf(const StrokeFont& font, char32_t code) {
  if (const FittedGlyph* glyph = font.glyph(code)) {
    return glyph;
  }
  return composedGlyph(code);
}

double advanceOf(const StrokeFont& font, char32_t code) {
  const FittedGlyph* glyph = glyphOf(font, code);
  return glyph ? glyph->advance : boxAdvance;
}

// Draws one character with its origin mapped by `map`; returns whether the
// font had it.
bool drawCharacter(const StrokeFont& font, char32_t code, const Affine& map,
                   PlanarMapper& mapper) {
  if (const FittedGlyph* glyph = glyphOf(font, code)) {
    drawPieces(glyph->pieces, map, mapper);
    return true;
  }
  Vec3 corners[] = {{boxLeft, 0, 0},
                    {boxRight, 0, 0},
                    {boxRight, boxTop, 0},
                    {boxLeft, boxTop, 0}};
  for (int side = 0; side < 4; ++side) {
    mapper.lines(map, corners[side], corners[(side + 1) % 4]);
  }
  return false;
}

// Draws the characters from the pen's place x = 0 on, in cap heights
// mapped by `map`.
void drawLine(const StrokeFont& font, const std::u32string& characters,
              const Affine& map, PlanarMapper& mapper, LetteringCount& count) {
  double pen = 0;
  for (char32_t code : characters) {
    if (code != ' ') {
      ++count.characters;
      if (!drawCharacter(font, code, compose(map, translation({pen, 0, 0})),
                         mapper)) {
        ++count.missing;
      }
    }
    pen += advanceOf(font, code);
  }
}

double lineWidth(const StrokeFont& font, const std::u32string& characters) {
  double width = 0;
  for (char32_t code : characters) {
    width += advanceOf(font, code);
  }
  return width;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// The \U+XXXX at `at`, if one stands there.
bool unicodeEscape(const std::string& value, size_t at, char32_t& code) {
  if (value.compare(at, 3, "\\U+") != 0 && value.compare(at, 3, "\\u+") != 0) {
    return false;
  }
  if (at + 7 > value.size()) {
    return false;
  }
  char32_t sum = 0;
  for (size_t i = at + 3; i < at + 7; ++i) {
    int digit = hexDigit(value[i]);
    if (digit < 0) {
      return false;
    }
    sum = sum * 16 + static_cast<char32_t>(digit);
  }
  code = sum;
  return true;
}

// The UTF-8 character at `at` and its length; a byte that does not start
// one is the character of its number.
char32_t utf8At(const std::string& value, size_t at, size_t& used) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(value[i]); };
  unsigned char first = byte(at);
  int more = first >= 0xF0 && first < 0xF8   ? 3
             : first >= 0xE0 && first < 0xF0 ? 2
             : first >= 0xC2 && first < 0xE0 ? 1
                                             : 0;
  if (more == 0) {
    used = 1;
    return first;
  }
  char32_t code = first & (more == 3 ? 0x07 : more == 2 ? 0x0F : 0x1F);
  for (int i = 1; i <= more; ++i) {
    if (at + i >= value.size() || (byte(at + i) & 0xC0) != 0x80) {
      used = 1;
      return first;
    }
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  used = static_cast<size_t>(more) + 1;
  return code;
}

}  // namespace

std::u32string textCharacters(const std::string& value) {
  std::u32string characters;
  size_t at = 0;
  while (at < value.size()) {
    char32_t code = 0;
    if (unicodeEscape(value, at, code)) {
      characters += code;
      at += 7;
      continue;
    }
    if (value.compare(at, 2, "%%") == 0 && at + 2 < value.size()) {
      char which = static_cast<char>(std::tolower(value[at + 2]));
      if (which == 'c' || which == 'd' || which == 'p') {
        characters += which == 'c'   ? diameterSign
                      : which == 'd' ? degreeSign
                                     : plusMinusSign;
        at += 3;
        continue;
      }
      if (which == '%') {
        characters += '%';
        at += 3;
        continue;
      }
      if (which == 'u' || which == 'o' || which == 'k') {
        at += 3;
        continue;
      }
      if (at + 5 <= value.size() && std::isdigit(value[at + 2]) &&
          std::isdigit(value[at + 3]) && std::isdigit(value[at + 4])) {
        characters += static_cast<char32_t>(std::stoi(value.substr(at + 2, 3)));
        at += 5;
        continue;
      }
    }
    size_t used = 1;
    characters += utf8At(value, at, used);
    at += used;
  }
  return characters;
}

LetteringCount letterText(const Entity& entity, const StrokeFont& font,
                          const Affine& placement, PlanarMapper& mapper) {
  LetteringCount count;
  double height = entity.real(40, 0);
  std::u32string characters = textCharacters(entity.text(1));
  if (!(height > 0) || characters.empty()) {
    return count;
  }
  double widthFactor = entity.real(41, 1);
  if (!(widthFactor > 0)) {
    widthFactor = 1;
  }
  double rotation = radiansOf(entity.real(50, 0));
  double slant = std::tan(radiansOf(entity.real(51, 0)));
  long mirror = entity.integer(71, 0);
  long horizontal = entity.integer(72, 0);
  long vertical = entity.integer(entity.name == "TEXT" ? 73 : 74, 0);
  Vec3 first = entity.point(10);
  Vec3 second = entity.point(11, first);
  double width = lineWidth(font, characters);

  double xScale = height * widthFactor;
  double yScale = height;
  Vec2 reference{first.x, first.y};
  Vec2 anchor{0, 0};
  bool betweenPoints = horizontal == 3 || horizontal == 5;
  if (betweenPoints) {
    Vec2 run{second.x - first.x, second.y - first.y};
    double span = length(run);
    if (span > 0 && width > 0) {
      rotation = std::atan2(run.y, run.x);
      xScale = span / width;
      if (horizontal == 3) {
        yScale = xScale / widthFactor;
      }
    }
  } else {
    if (horizontal != 0 || vertical != 0) {
      reference = {second.x, second.y};
    }
    anchor.x = horizontal == 1 || horizontal == 4 ? width / 2
               : horizontal == 2                  ? width
                                                  : 0;
    anchor.y = horizontal == 4 ? 0.5
               : vertical == 1 ? -font.descent()
               : vertical == 2 ? 0.5
               : vertical == 3 ? 1
                               : 0;
  }
  // Shape in cap heights: slanted about the baseline, scaled, mirrored,
  // turned; the anchor stays on the reference point.
  double mx = mirror & 2 ? -1 : 1;
  double my = mirror & 4 ? -1 : 1;
  Vec2 along{std::cos(rotation), std::sin(rotation)};
  Vec2 up{-along.y, along.x};
  Vec2 unitX = (mx * xScale) * along;
  Vec2 unitY = (my * yScale) * up + (mx * slant * yScale) * along;
  Vec2 origin = reference - anchor.x * unitX - anchor.y * unitY;
  Affine map = compose(compose(placement, ocsToWorld(entity.extrusion())),
                       planeMap(unitX, unitY, origin));
  drawLine(font, characters, map, mapper, count);
  count.drawn = true;
  return count;
}

}  // namespace dxfprep
