#include "driver/dxf_reader.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "driver/converter_state.h"
#include "driver/input_blocks.h"

namespace {

constexpr std::size_t chunkChars = 64;
constexpr std::size_t prefetchDistance = 8 * chunkChars;
constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

// Points lineEndsAhead at the chunk that holds inputPosition.
void findLineEndsAhead() {
  std::size_t offset = state.inputPosition % chunkChars;
  state.lineEndsChunk = state.inputPosition - offset;
  state.lineEndsAhead =
      lineFeedsOfChunk(state.lineEndsChunk) & (~std::uint64_t{0} << offset);
}

void endLine(std::size_t stored) {
  std::memset(state.currentLine + stored, 0, lineSlackChars);
  state.currentLineLength = stored;
}

}  // namespace

std::uint64_t lineFeedsOfChunk(std::size_t chunk) {
  // The block was read by another thread, so its bytes sit in another
  // core's cache: asked for early, they are here when the lines are taken.
  _mm_prefetch(state.inputBlock + chunk + prefetchDistance, _MM_HINT_T0);
  std::uint64_t bits = 0;
  for (std::size_t part = 0; part < chunkChars; part += 16) {
    __m128i bytes = _mm_load_si128(
        reinterpret_cast<const __m128i*>(state.inputBlock + chunk + part));
    auto found = static_cast<std::uint64_t>(static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(lineFeed)))));
    bits |= found << part;
  }
  return bits;
}

void startDxfInput() {
  startInputBlocks();
  state.dxfAtEnd = false;
  findLineEndsAhead();
}

void readDxfLineInPieces() {
  std::size_t stored = 0;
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
