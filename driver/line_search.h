// Reading on to the next line that is one of a few texts, as every loop over
// lines of the converter does: the scanner's and the translators' lookups.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/dxf_reader_inline.h"

// Reads lines until one equals one of `texts`, each line compared with every
// text in turn. Gives the index of the text, with the line in currentLine,
// or -1 when the data ends first, with currentLine as readDxfLine leaves it.
//
// Every line is read and compared, but the short lines the block holds
// whole are compared in registers and only the last one is stored: the end
// of each is found from the bits of lineEndsAhead, so no line waits for the
// one before it to be loaded and stored.
template <std::size_t count>
int readUntilOneOf(const LineText (&texts)[count]) {
  for (;;) {
    std::uint64_t lineEnds = state.lineEndsAhead;
    std::size_t chunk = state.lineEndsChunk;
    std::size_t start = state.inputPosition;
    __m128i line;
    std::size_t length;
    bool passedAny = false;
    __m128i passedLine = _mm_setzero_si128();
    std::size_t passedLength = 0;
    for (;;) {
      if (lineEnds == 0 && !moveToNextChunk(&chunk, &lineEnds)) {
        break;
      }
      std::size_t end =
          chunk + static_cast<std::size_t>(__builtin_ctzll(lineEnds));
      if (!finishShortLine(start, end, &line, &length)) {
        break;
      }
      lineEnds &= lineEnds - 1;
      start = end + 1;
      for (std::size_t i = 0; i < count; ++i) {
        if (shortLineIs(line, texts[i])) {
          storeCurrentLine(line, length);
          state.inputPosition = start;
          state.lineEndsAhead = lineEnds;
          state.lineEndsChunk = chunk;
          return static_cast<int>(i);
        }
      }
      passedAny = true;
      passedLine = line;
      passedLength = length;
    }
    // A line the block does not show plainly: the reader takes it on, with
    // the line passed last in currentLine as if it had been stored.
    if (passedAny) {
      storeCurrentLine(passedLine, passedLength);
    }
    state.inputPosition = start;
    state.lineEndsAhead = lineEnds;
    state.lineEndsChunk = chunk;
    if (!readDxfLine()) {
      return -1;
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (lineEquals(texts[i])) {
        return static_cast<int>(i);
      }
    }
  }
}
