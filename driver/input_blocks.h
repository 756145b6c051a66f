// Getting the DXF data into inputBlock, a block at a time: read ahead by a
// thread of its own where dxfFile has a descriptor, read in place where it
// is a stream in memory.
#pragma once

// Gets the blocks of dxfFile ready to be read from its first byte.
void startInputBlocks();

// Makes inputBlock the next block of data, cut at the first Ctrl-Z, with
// zeros after it. False when there is none left: the file ended, a Ctrl-Z
// was met, or reading failed (remembered in dxfReadError).
bool fillInputBlock();

// Ends the reading ahead of dxfFile. Called before dxfFile is closed.
void stopInputBlocks();

// For a run that ends before its data does: the reader is left to end with
// the process, as it may wait for data that is never sent.
void abandonInputBlocks();
