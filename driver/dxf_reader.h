// Reading the DXF file as text, one line at a time: what the scanner and the
// translators call. The rest of the reader is the driver's own:
// dxf_reader_inline.h its steps, input_blocks.h, the one reader of dxfFile,
// its blocks; line_search.h reads on through lines for both.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "driver/converter_state.h"

// Gets the DXF file ready to be read from its first byte; dxfAtEnd clear.
void startDxfInput();

// Reads the next line into currentLine: up to and including a line feed, at
// most 125 characters, carriage returns dropped, nothing after a Ctrl-Z. A
// read that runs into the end of the data sets dxfAtEnd; one that finds no
// data at all leaves currentLine as it was. A read error ends the data too,
// and is remembered in dxfReadError. Gives !dxfAtEnd, so that the loops over
// lines test the end only where it can have come.
inline bool readDxfLine();

// Reads the next line as readDxfLine does. True for a line of at most
// maxShortLineChars with its line feed: it is then also given in `held`,
// as currentLine holds it, so that it can be looked at without being loaded
// again. False for any other line and at the end of the data.
inline bool readDxfLineHeld(__m128i* held);

// The longest line that readDxfLineHeld gives in a register, its line feed
// included; the 16th byte of the register is always its terminator.
constexpr std::size_t maxShortLineChars = 15;

// A line text of up to 16 bytes, its line feed included, as two words.
struct LineText;

// Whether currentLine is exactly `text`, its line feed included.
inline bool lineEquals(LineText text);

#include "driver/dxf_reader_inline.h"
