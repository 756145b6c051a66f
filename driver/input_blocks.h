// Getting the DXF data into inputBlock, a block at a time, cut at the first
// Ctrl-Z, with the line feeds of each 64-byte chunk found as it arrives. The
// driver's own, beneath dxf_reader.h: nothing else reads dxfFile.
#pragma once

// Gets the block ready for dxfFile's first byte.
void startInputBlocks();

// Makes inputBlock the next data of dxfFile, as much as one read gives,
// cut at the first Ctrl-Z, with zeros after it. False when there is none
// left: the file ended, a Ctrl-Z was met, or reading failed (remembered in
// dxfReadError).
bool fillInputBlock();
