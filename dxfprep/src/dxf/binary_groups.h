// The groups of a binary DXF file, turned into the text an ASCII file holds
// for them, so that everything after the reader is the same for both forms.
#pragma once

#include "dxf/drawing_start.h"
#include "dxf/group_reader.h"
#include "dxf/line_reader.h"

namespace dxfprep {

// Reads the group at the input's place into `group`, its place the offset
// of its code; false at the end of the input. Numbers become the shortest
// text that reads back as the same value, binary chunks hex digits. Throws
// DxfError with the offset where the input ends for a group cut short.
bool readBinaryGroup(LineReader& input, DrawingForm form, Group& group);

}  // namespace dxfprep
