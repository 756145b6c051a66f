/*
 * Looks a font up by its bare, case-folded name, scanning the table in order so that the first
 * match wins.
 */
#include "curves/face_widths.h"

#include "base/folded_name.h"

namespace dxfprep {
namespace {

// The font's name without its folder and, for a file, its extension.
std::string bareName(const std::string& font) {
  size_t slash = font.find_last_of("/\\");
  std::string name = slash == std::string::npos ? font : font.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  // A leading dot is no extension: ".ttf" stays whole instead of becoming empty.
  if (dot != std::string::npos && dot > 0) {
    name.erase(dot);
  }
  return foldedName(name);
}

}  // namespace

const FaceWidths* faceWidthsFor(const std::string& font) {
  std::string name = bareName(font);
  if (name.empty()) {
    return nullptr;
  }
  for (int index = 0; index < faceWidthCount; ++index) {
    for (const char* known : faceWidths[index].names) {
      // Unused name slots are nullptr, which must not be made into a string.
      if (known && foldedName(known) == name) {
        return &faceWidths[index];
      }
    }
  }
  return nullptr;
}

}  // namespace dxfprep
