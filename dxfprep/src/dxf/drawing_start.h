// The first bytes of a drawing: which form of DXF it is, and the messages
// for the files that are not DXF at all but are often taken for it.
#pragma once

#include "dxf/line_reader.h"

namespace dxfprep {

enum class DrawingForm {
  ascii,
  binaryOneByteCodes,  // R12 and older: 255 leads a two-byte code
  binaryTwoByteCodes,  // R13 and later
};

// Looks at the start of the input and takes what comes before the groups:
// a UTF-8 byte-order mark, or the sentinel of a binary file. Throws
// DxfError, saying what to do, for a DWG drawing and for UTF-16 text.
DrawingForm readDrawingStart(LineReader& input);

}  // namespace dxfprep
