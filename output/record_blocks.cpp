#include "output/record_blocks.h"

#include <cerrno>
#include <cstdio>

#include "driver/block_hand_over.h"
#include "driver/converter_state.h"

namespace {

// The console gets the records first, then the DAT file.
void writeRecordBlock(const char* block, std::size_t length) {
  if (!state.consoleIsTerminal) {
    fwrite_unlocked(block, 1, length, state.consoleOut);
  }
  // A failed write may still report the full count; the error flag tells.
  if (fwrite_unlocked(block, 1, length, state.datFile) != length ||
      ferror_unlocked(state.datFile)) {
    rememberDatWriteError();
  }
}

void* writeBehindConversion(void*) {
  WriteBehind& behind = state.writeBehind;
  for (std::uint32_t n = 0;; ++n) {
    std::uint32_t ready = waitForBlocks(&behind.blocks.blocksReady, n + 1);
    if ((ready & ~lastBlockCounted) == n) {
      break;  // every block passed on is written
    }
    std::size_t slot = n % recordBlockCount;
    writeRecordBlock(state.recordBlocks[slot], behind.lengths[slot]);
    countBlocks(&behind.blocks.blocksDone, n + 1);
  }
  return nullptr;
}

// Passes the full block to the thread and takes the next place, once the
// block written there before is done.
void passBlockOn() {
  WriteBehind& behind = state.writeBehind;
  std::uint32_t n = behind.blocks.blocksPassed;
  behind.lengths[n % recordBlockCount] = state.recordBytesPending;
  behind.blocks.blocksPassed = n + 1;
  countBlocks(&behind.blocks.blocksReady, n + 1);
  std::uint32_t next = n + 1;
  waitForBlocks(&behind.blocks.blocksDone,
                next >= recordBlockCount ? next + 1 - recordBlockCount : 0);
  state.recordBuffer = state.recordBlocks[next % recordBlockCount];
}

}  // namespace

void passOnRecords(bool moreToCome) {
  BlockHandOver& blocks = state.writeBehind.blocks;
  // A thread is worth starting only when records fill a second block;
  // without one, the records are written here.
  if (!blocks.running && moreToCome) {
    startBlockThread(&blocks, writeBehindConversion);
  }
  if (blocks.running) {
    passBlockOn();
  } else {
    writeRecordBlock(state.recordBuffer, state.recordBytesPending);
  }
  state.recordBytesPending = 0;
  state.lastEndChars = 0;  // its text is gone from the buffer
}

void finishRecordBlocks() {
  BlockHandOver& blocks = state.writeBehind.blocks;
  if (blocks.running) {
    endBlockThread(&blocks, &blocks.blocksReady);
    state.recordBuffer = state.recordBlocks[0];
  }
}

void rememberDatWriteError() {
  if (state.datWriteError == 0) {
    state.datWriteError = errno != 0 ? errno : EIO;
  }
}
