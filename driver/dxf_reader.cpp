#include "driver/dxf_reader.h"

#include <emmintrin.h>

#include <cerrno>
#include <cstring>

#include "driver/converter_state.h"

namespace {

constexpr std::size_t chunkChars = 64;
constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char ctrlZ = 26;

// Fills inputBlock with the next data, cut at the first Ctrl-Z. False when
// there is none left: the file ended, a Ctrl-Z was met, or reading failed.
bool fillInputBlock() {
  while (!state.inputExhausted) {
    std::size_t length =
        fread_unlocked(state.inputBlock, 1, inputBlockChars, state.dxfFile);
    if (length == 0) {
      if (ferror(state.dxfFile)) {
        state.dxfReadError = errno != 0 ? errno : EIO;
      }
      state.inputExhausted = true;
      return false;
    }
    char* ctrlZAt =
        static_cast<char*>(std::memchr(state.inputBlock, ctrlZ, length));
    if (ctrlZAt != nullptr) {
      // Nothing after the first Ctrl-Z is data, so the file is not read on.
      length = static_cast<std::size_t>(ctrlZAt - state.inputBlock);
      state.inputExhausted = true;
    }
    // Zeros after the data: the short-line reader's look-ahead finds no
    // line feed there.
    std::memset(state.inputBlock + length, 0, inputSlackChars);
    state.inputPosition = 0;
    state.inputEnd = length;
    if (length > 0) {
      return true;
    }
  }
  return false;
}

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
  std::memset(state.inputBlock, 0, inputSlackChars);
  state.inputPosition = 0;
  state.inputEnd = 0;
  state.inputExhausted = false;
  state.dxfAtEnd = false;
  state.dxfReadError = 0;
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
