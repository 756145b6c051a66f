/*
 * Starts the input and reads, byte by byte, the lines that the register path turns down. Both
 * paths share inputPosition and the line-feed bits, so each exit here recomputes the bits for the
 * new position.
 */
#include "driver/dxf_reader.h"

#include <cstring>

#include "driver/converter_state.h"
#include "driver/input_blocks.h"

namespace {

constexpr std::size_t chunkChars = 64;
constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

// Points lineEndsAhead at the chunk that holds inputPosition.
void findLineEndsAhead() {
  std::size_t offset = state.inputPosition % chunkChars;
  state.lineEndsChunk = state.inputPosition - offset;
  // At position 70 the chunk is 64 and the offset 6, so bits 0 to 5, already taken, are cleared.
  state.lineEndsAhead =
      lineFeedsOfChunk(state.lineEndsChunk) & (~std::uint64_t{0} << offset);
}

void endLine(std::size_t stored) {
  std::memset(state.currentLine + stored, 0, lineSlackChars);
  state.currentLineLength = stored;
}

}  // namespace

void startDxfInput() {
  startInputBlocks();
  state.dxfAtEnd = false;
  findLineEndsAhead();
}

void readDxfLineInPieces() {
  std::size_t stored = 0;
  // A longer line is cut at 125 characters; its rest is read as the next line.
  while (stored < maxLineChars) {
    if (state.inputPosition == state.inputEnd && !fillInputBlock()) {
      state.dxfAtEnd = true;
      if (stored > 0) {
        endLine(stored);
      }
      findLineEndsAhead();
      return;
    }
    char c = state.inputBlock[state.inputPosition++];
    if (c == carriageReturn) {
      continue;  // dropped wherever it stands, and not counted
    }
    state.currentLine[stored++] = c;
    if (c == lineFeed) {
      break;
    }
  }
  endLine(stored);
  findLineEndsAhead();
}
