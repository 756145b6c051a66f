// Reading the DXF file as text, one line at a time. Nothing else reads
// dxfFile.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "driver/converter_state.h"

// Gets the DXF file ready to be read from its first byte; dxfAtEnd clear.
void startDxfInput();

template <typename Word>
Word loadWord(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The general case of readDxfLine: a line that is long, holds a carriage
// return other than before its line feed, or crosses the end of the block.
void readDxfLineInPieces();

// A line that lies whole in the next 16 bytes of the block, as nearly every
// line of a drawing does, with no carriage return in it but one right before
// its line feed: taken with one load and one store. False for anything else.
inline bool readShortLine() {
  const char* from = state.inputBlock + state.inputPosition;
  // The block is followed by zero bytes, so the load stays inside it and
  // finds no line feed beyond the data.
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  auto lineFeeds = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  if (lineFeeds == 0) {
    return false;
  }
  unsigned lineFeed = lineFeeds & (0u - lineFeeds);  // the first one
  unsigned returns = static_cast<unsigned>(_mm_movemask_epi8(
                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')))) &
                     (lineFeed - 1);
  if (returns != 0 && returns != lineFeed >> 1) {
    return false;
  }
  auto end = static_cast<std::size_t>(__builtin_ctz(lineFeeds));
  std::size_t length = end + 1 - (returns != 0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state.currentLine), bytes);
  state.currentLine[length - 1] = '\n';
  state.currentLine[length] = '\0';
  state.currentLineLength = length;
  state.inputPosition += end + 1;
  return true;
}

// Reads the next line into currentLine: up to and including a line feed, at
// most 125 characters, carriage returns dropped, nothing after a Ctrl-Z. A
// read that runs into the end of the data sets dxfAtEnd; one that finds no
// data at all leaves currentLine as it was. A read error ends the data too,
// and is remembered in dxfReadError.
inline void readDxfLine() {
  if (!readShortLine()) {
    readDxfLineInPieces();
  }
}

// Whether currentLine is exactly `text`, its line feed included. Inline, and
// for the texts of four to sixteen bytes that the converter looks for, two
// overlapping word comparisons.
inline bool lineEquals(std::string_view text) {
  std::size_t length = text.size();
  if (state.currentLineLength != length) {
    return false;
  }
  const char* line = state.currentLine;
  const char* wanted = text.data();
  if (length >= 8 && length <= 16) {
    return loadWord<std::uint64_t>(line) == loadWord<std::uint64_t>(wanted) &&
           loadWord<std::uint64_t>(line + length - 8) ==
               loadWord<std::uint64_t>(wanted + length - 8);
  }
  if (length == 4) {  // every group-code line
    return loadWord<std::uint32_t>(line) == loadWord<std::uint32_t>(wanted);
  }
  if (length > 4 && length < 8) {
    return loadWord<std::uint32_t>(line) == loadWord<std::uint32_t>(wanted) &&
           loadWord<std::uint32_t>(line + length - 4) ==
               loadWord<std::uint32_t>(wanted + length - 4);
  }
  return std::memcmp(line, wanted, length) == 0;
}
