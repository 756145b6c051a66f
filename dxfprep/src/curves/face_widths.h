// The one home of the widths of the TrueType faces drawings name most
// (Arial, Times New Roman, Courier New, ...), so that lettering can be as
// wide as the drawing's font sets it. The table, dxfprep/fonts/
// face_width_table.cpp, is made from free faces of the same widths by
// dxfprep/fonts/make_face_widths.py and committed.
#pragma once

#include <string>

namespace dxfprep {

constexpr char32_t firstFaceCode = 32;
constexpr char32_t lastFaceCode = 126;
constexpr int mostFaceNames = 6;

struct FaceWidths {
  const char* face;  // the face the widths were taken from
  // The drawing's fonts it stands for: file names without their extension
  // and family names, up to the first nullptr.
  const char* names[mostFaceNames];
  int capUnits;  // the height of the face's H, in its units
  int advances[lastFaceCode - firstFaceCode + 1];  // in its units

  // The advance of the character in cap heights; negative where the table
  // lacks it (outside printable ASCII).
  double advance(char32_t code) const {
    if (code < firstFaceCode || code > lastFaceCode) {
      return -1;
    }
    return static_cast<double>(advances[code - firstFaceCode]) / capUnits;
  }
};

extern const FaceWidths faceWidths[];
extern const int faceWidthCount;

// The widths of the face a STYLE's font names (its file, "arial.ttf",
// "C:\Fonts\ARIAL.TTF", or its family, "Arial"), compared without regard to
// case; nullptr for any other font, SHX fonts among them.
const FaceWidths* faceWidthsFor(const std::string& font);

}  // namespace dxfprep
