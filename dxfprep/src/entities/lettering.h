// The one home of how text is laid out and lettered: TEXT, ATTRIB and
// MTEXT drawn as the strokes of a single-stroke font.
#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "curves/planar_mapper.h"
#include "curves/stroke_font.h"
#include "dxf/entity.h"
#include "dxf/style_table.h"

namespace dxfprep {

// What was lettered: characters drawn (spaces not counted) and, of them,
// those the font lacks, each drawn as a small box.
struct LetteringCount {
  long characters = 0;
  long missing = 0;
  bool drawn = false;  // false: no height, nothing to draw
};

// The characters of a TEXT or ATTRIB value: UTF-8 (a byte that is not
// UTF-8 taken as the character of its number), %%c, %%d and %%p as the
// diameter, degree and plus-minus signs, %%% as %, %%nnn as the character
// nnn, \U+XXXX as its character; the underline and overline switches
// (%%u, %%o) dropped.
std::u32string textCharacters(const std::string& value);

// Where the style's font is a face whose widths are known (curves/
// face_widths.h), each line of text is stretched by the one factor that
// makes it as wide as that face sets it: its characters' advances in the
// face over theirs in the stroke font. Any other font (SHX fonts among
// them) keeps the stroke font's own widths.

// Letters a TEXT or ATTRIB (whose vertical alignment is group 74) in its
// plane, through the placement, with the font: the cap height is group 40,
// the width that of the font, matched to the style's face, times group 41.
// Its own width factor and oblique angle (41, 51) are the entity's.
LetteringCount letterText(const Entity& entity, const StrokeFont& font,
                          const TextStyle& style, const Affine& placement,
                          PlanarMapper& mapper);

// Letters an MTEXT: its lines wrapped between words at the reference
// width (41), its paragraphs (\P), height (\H), width (\W) and oblique (\Q)
// changes and stacked fractions (\S) as two lines of half the height;
// other formatting dropped. Baselines stand 5/3 of the height times the
// line spacing (44) apart; the attachment point (71) is the top, middle or
// bottom (the last baseline) and the left, centre or right of the lines.
// The style's width factor and oblique angle hold until \W and \Q change
// them; lines wrap at the widths of the style's face.
LetteringCount letterMtext(const Entity& entity, const StrokeFont& font,
                           const TextStyle& style, const Affine& placement,
                           PlanarMapper& mapper);

}  // namespace dxfprep
