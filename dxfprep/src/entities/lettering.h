// The one home of how text is laid out and lettered: TEXT, ATTRIB and
// MTEXT drawn as the strokes of a single-stroke font.
#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "curves/planar_mapper.h"
#include "curves/stroke_font.h"
#include "dxf/entity.h"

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

// Letters a TEXT or ATTRIB (whose vertical alignment is group 74) in its
// plane, through the placement, with the font: the cap height is group 40,
// the width that of the font times group 41.
LetteringCount letterText(const Entity& entity, const StrokeFont& font,
                          const Affine& placement, PlanarMapper& mapper);

// Letters an MTEXT: its lines wrapped between words at the reference
// width (41), its paragraphs (\P), height (\H), width (\W) and oblique (\Q)
// changes and stacked fractions (\S) as two lines of half the height;
// other formatting dropped. Baselines stand 5/3 of the height times the
// line spacing (44) apart; the attachment point (71) is the top, middle or
// bottom (the last baseline) and the left, centre or right of the lines.
LetteringCount letterMtext(const Entity& entity, const StrokeFont& font,
                           const Affine& placement, PlanarMapper& mapper);

}  // namespace dxfprep
