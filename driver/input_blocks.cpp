#include "driver/input_blocks.h"

#include <emmintrin.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/block_hand_over.h"
#include "driver/converter_state.h"

namespace {

constexpr char ctrlZ = 26;

// The line feeds of each chunk up to the one that holds the end of the data.
void findLineFeeds(const char* block, std::size_t length,
                   std::uint64_t* lineFeeds) {
  for (std::size_t chunk = 0; chunk <= length; chunk += 64) {
    std::uint64_t bits = 0;
    for (std::size_t part = 0; part < 64; part += 16) {
      __m128i bytes = _mm_load_si128(
          reinterpret_cast<const __m128i*>(block + chunk + part));
      auto found = static_cast<std::uint64_t>(static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))));
      bits |= found << part;
    }
    lineFeeds[chunk / 64] = bits;
  }
}

// Cuts a block's data at the first Ctrl-Z: nothing after it is data, so the
// file is not read on. Zeros follow the data, so that the line reader's
// look-ahead finds no line feed there.
std::size_t endBlockData(std::uint32_t slot, std::size_t length,
                         bool* endsData) {
  char* block = state.inputBlocks[slot];
  auto* ctrlZAt = static_cast<char*>(std::memchr(block, ctrlZ, length));
  if (ctrlZAt != nullptr) {
    length = static_cast<std::size_t>(ctrlZAt - block);
    *endsData = true;
  }
  std::memset(block + length, 0, inputSlackChars);
  findLineFeeds(block, length, state.inputLineFeeds[slot]);
  return length;
}

// A whole block, unless the data ends first.
std::size_t readBlock(std::uint32_t slot, bool* endsData, int* readError) {
  char* block = state.inputBlocks[slot];
  std::size_t length = 0;
  while (length < inputBlockChars) {
    ssize_t got = read(state.readAhead.descriptor, block + length,
                       inputBlockChars - length);
    if (got <= 0) {
      *readError = got == 0 ? 0 : (errno != 0 ? errno : EIO);
      *endsData = true;
      break;
    }
    length += static_cast<std::size_t>(got);
  }
  return endBlockData(slot, length, endsData);
}

void* readAheadOfConversion(void*) {
  ReadAhead& ahead = state.readAhead;
  for (std::uint32_t n = 0;; ++n) {
    // Block n takes the place of block n - inputBlockCount.
    std::uint32_t given = n >= inputBlockCount ? n + 1 - inputBlockCount : 0;
    if ((waitForBlocks(&ahead.blocks.blocksDone, given) & lastBlockCounted) !=
        0) {
      break;  // the conversion takes no more
    }
    std::uint32_t slot = n % inputBlockCount;
    bool endsData = false;
    int readError = 0;
    ahead.lengths[slot] = readBlock(slot, &endsData, &readError);
    ahead.endsData[slot] = endsData;
    ahead.readErrors[slot] = readError;
    countBlocks(&ahead.blocks.blocksReady, n + 1);
    if (endsData) {
      break;
    }
  }
  return nullptr;
}

// Makes block `slot` the one the lines are taken from, from its start.
void takeLinesFrom(std::uint32_t slot) {
  state.inputBlock = state.inputBlocks[slot];
  state.lineFeeds = state.inputLineFeeds[slot];
  state.inputPosition = 0;
}

// The next block read ahead; the one before goes back to the reader.
bool takeReadAheadBlock() {
  ReadAhead& ahead = state.readAhead;
  std::uint32_t n = ahead.blocks.blocksPassed;
  if (n > 0) {
    countBlocks(&ahead.blocks.blocksDone, n);
  }
  waitForBlocks(&ahead.blocks.blocksReady, n + 1);
  ahead.blocks.blocksPassed = n + 1;
  std::uint32_t slot = n % inputBlockCount;
  takeLinesFrom(slot);
  state.inputEnd = ahead.lengths[slot];
  if (ahead.endsData[slot]) {
    state.inputExhausted = true;
    state.dxfReadError = ahead.readErrors[slot];
  }
  return state.inputEnd > 0;
}

// A stream in memory has no descriptor: its blocks are read where they are
// needed.
bool readBlockInPlace() {
  char* block = state.inputBlocks[0];
  std::size_t length = fread_unlocked(block, 1, inputBlockChars, state.dxfFile);
  bool endsData = false;
  if (length == 0) {
    if (ferror(state.dxfFile)) {
      state.dxfReadError = errno != 0 ? errno : EIO;
    }
    endsData = true;
  }
  takeLinesFrom(0);
  state.inputEnd = endBlockData(0, length, &endsData);
  state.inputExhausted = endsData;
  return state.inputEnd > 0;
}

}  // namespace

void startInputBlocks() {
  takeLinesFrom(0);
  std::memset(state.inputBlock, 0, inputSlackChars);
  state.inputLineFeeds[0][0] = 0;
  state.inputEnd = 0;
  state.inputExhausted = false;
  state.dxfReadError = 0;
  state.readAhead.blocks.running = false;
  state.readAhead.descriptor =
      state.dxfFile != nullptr ? fileno(state.dxfFile) : -1;
}

bool fillInputBlock() {
  ReadAhead& ahead = state.readAhead;
  while (!state.inputExhausted) {
    // The thread starts with the first block wanted: a file that is opened
    // and then never read is never read ahead either.
    if (!ahead.blocks.running && ahead.descriptor >= 0 &&
        !startBlockThread(&ahead.blocks, readAheadOfConversion)) {
      ahead.descriptor = -1;  // no thread to be had: read in place
    }
    if (ahead.blocks.running ? takeReadAheadBlock() : readBlockInPlace()) {
      return true;
    }
  }
  return false;
}

void stopInputBlocks() {
  if (state.readAhead.blocks.running) {
    endBlockThread(&state.readAhead.blocks, &state.readAhead.blocks.blocksDone);
  }
}

void abandonInputBlocks() {
  if (state.readAhead.blocks.running) {
    pthread_detach(state.readAhead.blocks.thread);
    state.readAhead.blocks.running = false;
  }
}
