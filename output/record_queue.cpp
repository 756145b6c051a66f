/*
 * Requests go to the record thread in blocks, through a ring of requestBlockCount slots.
 * blocksReady counts the blocks handed over and blocksDone the blocks built; each side waits on
 * the other's count, so a slot is refilled only after its requests are built.
 * writePendingRecords() empties the record buffer into the outputs, and the first DAT failure
 * stays in state.datWriteError.
 */
#include "output/record_queue.h"

#include <cerrno>
#include <cstdio>

#include "driver/block_hand_over.h"
#include "output/dat_writer.h"

namespace {

void startQueueBlock(std::uint32_t n) {
  RecordQueue& queue = state.recordQueue;
  queue.nextRequest = state.recordRequests[n % requestBlockCount];
  queue.requestsQueued = 0;
}

void* buildRequestedRecords(void*) {
  RecordQueue& queue = state.recordQueue;
  for (std::uint32_t n = 0;; ++n) {
    std::uint32_t ready = waitForBlocks(&queue.blocks.blocksReady, n + 1);
    // The count can carry the lastBlockCounted flag, so that is masked off first. A count still at
    // n after waiting for n + 1 means that no block n will come.
    if ((ready & ~lastBlockCounted) == n) {
      break;  // every request passed on is built
    }
    std::size_t slot = n % requestBlockCount;
    const RecordRequest* requests = state.recordRequests[slot];
    std::size_t length = queue.lengths[slot];
    for (std::size_t i = 0; i < length; ++i) {
      buildRequestedRecord(requests[i]);
    }
    countBlocks(&queue.blocks.blocksDone, n + 1);
  }
  return nullptr;
}

}  // namespace

void passOnRequests() {
  RecordQueue& queue = state.recordQueue;
  std::uint32_t n = queue.blocks.blocksPassed;
  queue.lengths[n % requestBlockCount] = queue.requestsQueued;
  queue.blocks.blocksPassed = n + 1;
  // The length has to be stored before this count is raised, because the thread reads it once it
  // sees block n as ready.
  countBlocks(&queue.blocks.blocksReady, n + 1);
  // Block n + 1 takes the place of block n + 1 - requestBlockCount.
  std::uint32_t next = n + 1;
  // With four slots, for example, block 5 reuses the slot of block 1 and waits for a count of 2;
  // the first blocks find unused slots and wait for 0.
  waitForBlocks(&queue.blocks.blocksDone,
                next >= requestBlockCount ? next + 1 - requestBlockCount : 0);
  startQueueBlock(next);
}

void writePendingRecords() {
  // The console gets the records first, then the DAT file.
  if (!state.consoleIsTerminal) {
    fwrite_unlocked(state.recordBuffer, 1, state.recordBytesPending,
                    state.consoleOut);
  }
  // A failed write may still report the full count; the error flag tells.
  if (fwrite_unlocked(state.recordBuffer, 1, state.recordBytesPending,
                      state.datFile) != state.recordBytesPending ||
      ferror_unlocked(state.datFile)) {
    rememberDatWriteError();
  }
  state.recordBytesPending = 0;
  state.lastEndChars = 0;  // its text is gone from the buffer
}

void startRecordThread() {
  if (!state.consoleIsTerminal &&
      startBlockThread(&state.recordQueue.blocks, buildRequestedRecords)) {
    startQueueBlock(0);
  }
}

void finishRecordQueue() {
  RecordQueue& queue = state.recordQueue;
  if (!queue.blocks.running) {
    return;
  }
  if (queue.requestsQueued > 0) {
    passOnRequests();
  }
  endBlockThread(&queue.blocks, &queue.blocks.blocksReady);
}

void rememberDatWriteError() {
  if (state.datWriteError == 0) {
    // Zero means no failure so far, so EIO stands in when errno was not set.
    state.datWriteError = errno != 0 ? errno : EIO;
  }
}
