// How readDxfLine takes lines from the block: the short lines whose line
// feed lies in the block are found from the line-feed bits and finished in
// a register; every other line is read byte by byte. The driver's own:
// dxf_reader.h includes it for its inline definitions, and only the line
// loops of line_search.h use these steps directly.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "driver/byte_masks.h"
#include "driver/converter_state.h"
#include "driver/dxf_reader.h"

// The general case of readDxfLine: a line that is long, holds a carriage
// return other than before its line feed, or crosses the end of the block.
void readDxfLineInPieces();

// The line feeds among the 64 bytes of inputBlock at `chunk`, one bit each.
inline std::uint64_t lineFeedsOfChunk(std::size_t chunk) {
  return state.lineFeeds[chunk / 64];
}

// Moves `chunk` on to the next chunk of the block and `lineEnds` to its line
// feeds; false when that chunk lies beyond the data (nothing moved) or holds
// no line feed.
inline bool moveToNextChunk(std::size_t* chunk, std::uint64_t* lineEnds) {
  std::size_t next = *chunk + 64;
  if (next >= state.inputEnd) {
    return false;
  }
  *chunk = next;
  *lineEnds = lineFeedsOfChunk(next);
  return *lineEnds != 0;
}

// The line from `start` to the line feed at `end`, finished in a register as
// currentLine holds it: its carriage return turned into the line feed and
// the bytes after it cleared. False for a line longer than maxShortLineChars
// or one with a carriage return other than right before its line feed: a
// short line leaves at least one zero byte in the register, its terminator,
// so that nothing after it is ever taken as part of it.
inline bool finishShortLine(std::size_t start, std::size_t end, __m128i* line,
                            std::size_t* length) {
  std::size_t beforeLineFeed = end - start;
  if (beforeLineFeed >= maxShortLineChars) {
    return false;
  }
  // The block is followed by zero bytes, so the load stays inside it.
  __m128i bytes = _mm_loadu_si128(
      reinterpret_cast<const __m128i*>(state.inputBlock + start));
  unsigned lineFeed = 1u << beforeLineFeed;
  __m128i returnBytes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'));
  unsigned returns =
      static_cast<unsigned>(_mm_movemask_epi8(returnBytes)) & (lineFeed - 1);
  if ((returns & ~(lineFeed >> 1)) != 0) {  // a return elsewhere
    return false;
  }
  *length = beforeLineFeed + 1 - (returns != 0);
  __m128i kept = firstBytesMask(*length);
  bytes = _mm_and_si128(bytes, kept);
  *line = _mm_xor_si128(bytes, _mm_and_si128(_mm_and_si128(returnBytes, kept),
                                             _mm_set1_epi8('\r' ^ '\n')));
  return true;
}

// Makes `line` the current line. It is stored with one store: a word read
// from currentLine right after a store of part of it would wait for both.
// The line is shorter than the store, so its terminator is stored with it.
inline void storeCurrentLine(__m128i line, std::size_t length) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state.currentLine), line);
  state.currentLineLength = length;
}

inline bool readDxfLineHeld(__m128i* held) {
  if (state.lineEndsAhead == 0 &&
      !moveToNextChunk(&state.lineEndsChunk, &state.lineEndsAhead)) {
    readDxfLineInPieces();
    return false;
  }
  std::uint64_t lineEnds = state.lineEndsAhead;
  std::size_t end =
      state.lineEndsChunk + static_cast<std::size_t>(__builtin_ctzll(lineEnds));
  std::size_t length;
  if (!finishShortLine(state.inputPosition, end, held, &length)) {
    readDxfLineInPieces();
    return false;
  }
  storeCurrentLine(*held, length);
  state.inputPosition = end + 1;
  state.lineEndsAhead = lineEnds & (lineEnds - 1);
  return true;
}

inline bool readDxfLine() {
  __m128i line;
  // A whole line lay in the block, so the data goes on.
  return readDxfLineHeld(&line) || !state.dxfAtEnd;
}

// The first 16 bytes of currentLine are the line and then zeros, so a text
// of up to 16 bytes that ends in a line feed is compared as two words: the
// line feed pins the line's length.
consteval std::uint64_t packLineWord(const char* text, std::size_t length,
                                     std::size_t from) {
  std::uint64_t word = 0;
  for (std::size_t i = from; i < from + 8 && i < length; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(text[i])}
            << (8 * (i - from));
  }
  return word;
}

struct LineText {
  std::uint64_t low;
  std::uint64_t high;

  template <std::size_t size>
  consteval LineText(const char (&text)[size])  // NOLINT: literals convert
      : low(packLineWord(text, size - 1, 0)),
        high(packLineWord(text, size - 1, 8)) {
    static_assert(size - 1 <= 16, "a line text is compared as two words");
  }
};

// Whether `line`, finished as currentLine holds it, is exactly `text`, its
// line feed included. A text of up to eight bytes needs one compare: a line
// that matches its line feed is that short, so its second word is zero.
inline bool shortLineIs(__m128i line, LineText text) {
  if (static_cast<std::uint64_t>(_mm_cvtsi128_si64(line)) != text.low) {
    return false;
  }
  return text.high == 0 || static_cast<std::uint64_t>(_mm_cvtsi128_si64(
                               _mm_unpackhi_epi64(line, line))) == text.high;
}

inline bool lineEquals(LineText text) {
  return shortLineIs(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.currentLine)),
      text);
}
