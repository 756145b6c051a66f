#include "dxf/drawing_start.h"

#include <cctype>
#include <string_view>

#include "base/dxf_error.h"

namespace dxfprep {
namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view binarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};
// How much of the start is looked at for the NULs of UTF-16.
constexpr size_t utf16Sample = 64;

bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A DWG file opens with its version: AC1015, AC1032 and the like.
bool looksLikeDwg(std::string_view start) {
  return start.size() >= 6 && start.starts_with("AC10") && isDigit(start[4]) &&
         isDigit(start[5]);
}

// A byte-order mark of either order, or text whose every other byte is a
// NUL: ASCII characters written two bytes each.
bool looksLikeUtf16(std::string_view start) {
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    return true;
  }
  size_t pairs = start.size() / 2;
  if (pairs < 2) {
    return false;
  }
  bool littleEndian = true;
  bool bigEndian = true;
  for (size_t i = 0; i < pairs; ++i) {
    char first = start[2 * i];
    char second = start[2 * i + 1];
    littleEndian = littleEndian && first != '\0' && second == '\0';
    bigEndian = bigEndian && first == '\0' && second != '\0';
  }
  return littleEndian || bigEndian;
}

}  // namespace

DrawingForm readDrawingStart(LineReader& input) {
  std::string_view start = input.peekBytes(binarySentinel.size() + 2);
  if (start.starts_with(utf8Mark)) {
    input.skipBytes(utf8Mark.size());
    return DrawingForm::ascii;
  }
  if (start.starts_with(binarySentinel)) {
    std::string_view groups = start.substr(binarySentinel.size());
    input.skipBytes(binarySentinel.size());
    if (groups.empty()) {
      return DrawingForm::binaryTwoByteCodes;  // no group to tell
    }
    if (groups.size() == 1) {
      throw errorAt({input.offset() + 1, true},
                    "the file ends inside a group (cut short)");
    }
    if (groups[0] != '\0') {
      throw errorAt({input.offset(), true},
                    "a binary DXF file whose first group code is not 0");
    }
    // Group 0 as a one-byte code is followed by its text, which is never
    // empty (SECTION, or EOF); as a two-byte code, by its second byte.
    return groups[1] == '\0' ? DrawingForm::binaryTwoByteCodes
                             : DrawingForm::binaryOneByteCodes;
  }
  if (looksLikeDwg(start)) {
    throw DxfError(
        "a DWG drawing, not DXF: save it as DXF from the CAD program");
  }
  if (looksLikeUtf16(input.peekBytes(utf16Sample))) {
    throw DxfError("UTF-16 text: save the drawing as ASCII or UTF-8 DXF");
  }
  return DrawingForm::ascii;
}

}  // namespace dxfprep
