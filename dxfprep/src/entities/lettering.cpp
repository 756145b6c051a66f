#include "entities/lettering.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/angles.h"
#include "curves/face_widths.h"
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

// How far the drawing's face moves the pen on after the character; the
// stroke font's own advance where the face is not known or its table lacks
// the character.
double setAdvance(const StrokeFont& font, const FaceWidths* face,
                  char32_t code) {
  double advance = face ? face->advance(code) : -1;
  return advance >= 0 ? advance : advanceOf(font, code);
}

double setWidth(const StrokeFont& font, const FaceWidths* face,
                const std::u32string& characters) {
  double width = 0;
  for (char32_t code : characters) {
    width += setAdvance(font, face, code);
  }
  return width;
}

// What a line's strokes are stretched by so that it is as wide as the
// drawing's face sets it: the one factor for the whole line, so each
// glyph keeps its shape and only the line's width is the face's.
double widthMatch(double setWide, double ownWide) {
  return setWide > 0 && ownWide > 0 ? setWide / ownWide : 1;
}

double slantOf(double degrees) {
  return std::tan(radiansOf(std::clamp(degrees, -85.0, 85.0)));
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
                          const TextStyle& style, const Affine& placement,
                          PlanarMapper& mapper) {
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
  double match =
      widthMatch(setWidth(font, faceWidthsFor(style.font), characters), width);

  double xScale = height * widthFactor * match;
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
        yScale = xScale / (widthFactor * match);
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

namespace {

// One character of an MTEXT as its formatting leaves it, or a stacked
// fraction (its two lines in `top` and `bottom`).
struct MtextItem {
  char32_t code = ' ';
  double height = 1;
  double widthFactor = 1;
  double slant = 0;  // tangent of the oblique angle
  bool stacked = false;
  bool bar = false;  // a fraction's line between its numbers
  std::u32string top;
  std::u32string bottom;
};

using MtextLine = std::vector<MtextItem>;

struct MtextStyle {
  double height = 1;
  double widthFactor = 1;
  double slant = 0;
};

// Stacked numbers stand at this share of the height, the upper one's
// baseline this high.
constexpr double stackedShare = 0.5;
constexpr double upperBaseline = 0.55;
constexpr double barHeight = 0.5;
// The distance between baselines, in text heights, at line spacing 1.
constexpr double lineSpacing = 5.0 / 3.0;

// The item's width as the face sets it (the stroke font's own width where
// `face` is nullptr).
double itemWidth(const StrokeFont& font, const FaceWidths* face,
                 const MtextItem& item) {
  if (item.stacked) {
    return stackedShare * item.height * item.widthFactor *
           std::max(setWidth(font, face, item.top),
                    setWidth(font, face, item.bottom));
  }
  return item.height * item.widthFactor * setAdvance(font, face, item.code);
}

double itemWidth(const StrokeFont& font, const MtextItem& item) {
  return itemWidth(font, nullptr, item);
}

// The value of a code such as \H2.5x; from `at` up to its ';'.
std::string codeValue(const std::string& text, size_t& at) {
  size_t end = text.find(';', at);
  if (end == std::string::npos) {
    end = text.size();
  }
  std::string value = text.substr(at, end - at);
  at = end < text.size() ? end + 1 : end;
  return value;
}

double numberOr(const std::string& text, double fallback) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && std::isfinite(value) ? value : fallback;
}

void addPlain(const std::string& plain, const MtextStyle& style,
              std::vector<MtextLine>& paragraphs) {
  for (char32_t code : textCharacters(plain)) {
    MtextItem item;
    item.code = code;
    item.height = style.height;
    item.widthFactor = style.widthFactor;
    item.slant = style.slant;
    paragraphs.back().push_back(item);
  }
}

// The paragraphs of an MTEXT value, its formatting read: \P and \N break
// paragraphs; \H, \W and \Q change the height, width and slant of what
// follows (within its braces), from the style's width factor and oblique
// angle on; \S stacks a fraction; \~ is a space; \\, \{ and \} are the
// characters; other codes are dropped.
std::vector<MtextLine> mtextParagraphs(const std::string& text, double height,
                                       const TextStyle& textStyle) {
  std::vector<MtextLine> paragraphs(1);
  std::vector<MtextStyle> styles{
      {height, textStyle.widthFactor, slantOf(textStyle.obliqueDegrees)}};
  std::string plain;
  size_t at = 0;
  auto flush = [&] {
    addPlain(plain, styles.back(), paragraphs);
    plain.clear();
  };
  while (at < text.size()) {
    char c = text[at];
    if (c == '{' || c == '}') {
      flush();
      if (c == '{') {
        styles.push_back(styles.back());
      } else if (styles.size() > 1) {
        styles.pop_back();
      }
      ++at;
      continue;
    }
    if (c != '\\' || at + 1 >= text.size()) {
      plain += c;
      ++at;
      continue;
    }
    char code = text[at + 1];
    if (code == 'U' || code == 'u') {
      plain += text.substr(at, 2);  // \U+XXXX, read with the plain text
      at += 2;
      continue;
    }
    flush();
    at += 2;
    MtextStyle& style = styles.back();
    switch (code) {
      case 'P':
      case 'N':
        paragraphs.emplace_back();
        break;
      case '~':
        plain += ' ';
        break;
      case '\\':
      case '{':
      case '}':
        plain += code;
        break;
      case 'H': {
        std::string value = codeValue(text, at);
        double number = numberOr(value, 1);
        bool relative = !value.empty() && (value.back() == 'x');
        if (number > 0) {
          style.height = relative ? style.height * number : number;
        }
        break;
      }
      case 'W': {
        double number = numberOr(codeValue(text, at), 1);
        if (number > 0) {
          style.widthFactor = number;
        }
        break;
      }
      case 'Q':
        style.slant = slantOf(numberOr(codeValue(text, at), 0));
        break;
      case 'S': {
        std::string value = codeValue(text, at);
        size_t split = value.find_first_of("^/#");
        MtextItem item;
        item.stacked = true;
        item.height = style.height;
        item.widthFactor = style.widthFactor;
        item.slant = style.slant;
        item.top = textCharacters(value.substr(0, split));
        if (split != std::string::npos) {
          item.bottom = textCharacters(value.substr(split + 1));
          item.bar = value[split] != '^';
        }
        paragraphs.back().push_back(item);
        break;
      }
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
        break;
      default:
        // \f, \F, \C, \c, \T, \A, \p and the like: up to their ';'.
        codeValue(text, at);
        break;
    }
  }
  flush();
  return paragraphs;
}

// A paragraph broken into lines no wider than `width` (where it is more
// than 0) as the drawing's face sets them, between words; a word wider
// than the line stands alone.
std::vector<MtextLine> wrapped(const StrokeFont& font, const FaceWidths* face,
                               const MtextLine& paragraph, double width) {
  std::vector<MtextLine> lines(1);
  double used = 0;
  size_t at = 0;
  while (at < paragraph.size()) {
    // A word with the spaces before it.
    size_t start = at;
    double spaces = 0;
    while (at < paragraph.size() && !paragraph[at].stacked &&
           paragraph[at].code == ' ') {
      spaces += itemWidth(font, face, paragraph[at]);
      ++at;
    }
    size_t wordStart = at;
    double word = 0;
    while (at < paragraph.size() &&
           (paragraph[at].stacked || paragraph[at].code != ' ')) {
      word += itemWidth(font, face, paragraph[at]);
      ++at;
    }
    if (width > 0 && !lines.back().empty() && used + spaces + word > width) {
      lines.emplace_back();
      used = 0;
      start = wordStart;
      spaces = 0;
    }
    for (size_t i = start; i < at; ++i) {
      lines.back().push_back(paragraph[i]);
    }
    used += spaces + word;
  }
  return lines;
}

double mtextLineWidth(const StrokeFont& font, const MtextLine& line) {
  double width = 0;
  for (const MtextItem& item : line) {
    width += itemWidth(font, item);
  }
  return width;
}

// Draws a run of characters from `pen` along the baseline `baseline`, at
// the item's height, width and slant.
void drawRun(const StrokeFont& font, const std::u32string& characters,
             const MtextItem& item, double share, Vec2 pen, const Affine& plane,
             PlanarMapper& mapper, LetteringCount& count) {
  double height = item.height * share;
  Vec2 unitX{height * item.widthFactor, 0};
  Vec2 unitY{item.slant * height, height};
  drawLine(font, characters, compose(plane, planeMap(unitX, unitY, pen)),
           mapper, count);
}

// Stretches each item of the line by the one factor that makes the line as
// wide as the face sets it.
void matchWidth(const StrokeFont& font, const FaceWidths* face,
                MtextLine& line) {
  if (!face) {
    return;
  }
  double setWide = 0;
  double ownWide = 0;
  for (const MtextItem& item : line) {
    setWide += itemWidth(font, face, item);
    ownWide += itemWidth(font, item);
  }
  double match = widthMatch(setWide, ownWide);
  for (MtextItem& item : line) {
    item.widthFactor *= match;
  }
}

}  // namespace

LetteringCount letterMtext(const Entity& entity, const StrokeFont& font,
                           const TextStyle& style, const Affine& placement,
                           PlanarMapper& mapper) {
  LetteringCount count;
  double height = entity.real(40, 0);
  if (!(height > 0)) {
    return count;
  }
  std::string text;
  for (const Group& group : entity.groups) {
    if (group.code == 3) {
      text += group.value;
    }
  }
  text += entity.text(1);
  std::vector<MtextLine> lines;
  const FaceWidths* face = faceWidthsFor(style.font);
  for (const MtextLine& paragraph : mtextParagraphs(text, height, style)) {
    for (MtextLine& line : wrapped(font, face, paragraph, entity.real(41, 0))) {
      matchWidth(font, face, line);
      lines.push_back(std::move(line));
    }
  }
  double spacing = lineSpacing * height * entity.real(44, 1);
  long attachment = entity.integer(71, 1);
  if (attachment < 1 || attachment > 9) {
    attachment = 1;
  }
  long column = (attachment - 1) % 3;  // left, centre, right
  long row = (attachment - 1) / 3;     // top, middle, bottom
  // Baselines from the first line's down; the block's top is the first
  // line's cap height above it, its bottom the last baseline.
  double blockHeight = height + spacing * static_cast<double>(lines.size() - 1);
  double firstBaseline = row == 0   ? -height
                         : row == 1 ? blockHeight / 2 - height
                                    : blockHeight - height;

  // The plane: x along the direction (11/21/31, in the world) or turned by
  // group 50 from the plane's own x axis.
  Vec3 normal = normalized(entity.extrusion());
  Affine ocs = ocsToWorld(entity.extrusion());
  Vec3 xAxis = ocs.linear({1, 0, 0});
  Vec3 yAxis = ocs.linear({0, 1, 0});
  Vec3 along;
  if (entity.find(11)) {
    Vec3 direction = entity.point(11);
    // Kept in the plane: what stands out of it is taken away.
    double out = direction.x * normal.x + direction.y * normal.y +
                 direction.z * normal.z;
    along = direction + (-out) * normal;
  } else {
    double turn = radiansOf(entity.real(50, 0));
    along = std::cos(turn) * xAxis + std::sin(turn) * yAxis;
  }
  if (length(along) == 0) {
    along = xAxis;
  }
  along = normalized(along);
  Affine plane;
  plane.ex = along;
  plane.ey = cross(normal, along);
  plane.ez = normal;
  plane.origin = entity.point(10);
  plane.identity = false;
  plane = compose(placement, plane);

  for (size_t index = 0; index < lines.size(); ++index) {
    const MtextLine& line = lines[index];
    double width = mtextLineWidth(font, line);
    double x = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
    double y = firstBaseline - spacing * static_cast<double>(index);
    for (const MtextItem& item : line) {
      double itemWide = itemWidth(font, item);
      if (!item.stacked) {
        drawRun(font, std::u32string(1, item.code), item, 1, {x, y}, plane,
                mapper, count);
      } else {
        double share = stackedShare;
        double topWide =
            share * item.height * item.widthFactor * lineWidth(font, item.top);
        double bottomWide = share * item.height * item.widthFactor *
                            lineWidth(font, item.bottom);
        drawRun(font, item.top, item, share,
                {x + (itemWide - topWide) / 2, y + upperBaseline * item.height},
                plane, mapper, count);
        drawRun(font, item.bottom, item, share,
                {x + (itemWide - bottomWide) / 2, y}, plane, mapper, count);
        if (item.bar) {
          double barY = y + barHeight * item.height;
          mapper.lines(plane, {x, barY, 0}, {x + itemWide, barY, 0});
        }
      }
      x += itemWide;
    }
  }
  count.drawn = true;
  return count;
}

}  // namespace dxfprep
