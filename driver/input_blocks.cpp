#include "driver/input_blocks.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/block_hand_over.h"
#include "driver/converter_state.h"

namespace {

constexpr char ctrlZ = 26;

// Cuts a block's data at the first Ctrl-Z: nothing after it is data, so the
// file is not read on. Zeros follow the data, so that the line reader's
// look-ahead finds no line feed there.
std::size_t endBlockData(char* block, std::size_t length, bool* endsData) {
  auto* ctrlZAt = static_cast<char*>(std::memchr(block, ctrlZ, length));
  if (ctrlZAt != nullptr) {
    length = static_cast<std::size_t>(ctrlZAt - block);
    *endsData = true;
  }
  std::memset(block + length, 0, inputSlackChars);
  return length;
}

// A whole block, unless the data ends first.
std::size_t readBlock(char* block, bool* endsData, int* readError) {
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
  return endBlockData(block, length, endsData);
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
    std::size_t slot = n % inputBlockCount;
    bool endsData = false;
    int readError = 0;
    ahead.lengths[slot] =
        readBlock(state.inputBlocks[slot], &endsData, &readError);
    ahead.endsData[slot] = endsData;
    ahead.readErrors[slot] = readError;
    countBlocks(&ahead.blocks.blocksReady, n + 1);
    if (endsData) {
      break;
    }
  }
  return nullptr;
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
  std::size_t slot = n % inputBlockCount;
  state.inputBlock = state.inputBlocks[slot];
  state.inputPosition = 0;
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
  state.inputBlock = block;
  state.inputPosition = 0;
  state.inputEnd = endBlockData(block, length, &endsData);
  state.inputExhausted = endsData;
  return state.inputEnd > 0;
}

}  // namespace

void startInputBlocks() {
  state.inputBlock = state.inputBlocks[0];
  std::memset(state.inputBlock, 0, inputSlackChars);
  state.inputPosition = 0;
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
