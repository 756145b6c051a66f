// Passing blocks between the conversion and a thread that reads the drawing
// or builds the records for it, through the two counts of a BlockHandOver.
#pragma once

#include <atomic>
#include <cstdint>

#include "driver/converter_state.h"

// Starts `body` on a thread of its own, with both counts at zero; false
// when no thread can be had.
bool startBlockThread(BlockHandOver* blocks, void* (*body)(void*));

// Tells the thread, through `count`, that no block comes after the
// blocksPassed counted, and waits for it to end.
void endBlockThread(BlockHandOver* blocks, std::atomic<std::uint32_t>* count);

// Sets `count` to `blocks`, which makes them visible to the other side,
// and wakes that side if it waits.
inline void countBlocks(std::atomic<std::uint32_t>* count,
                        std::uint32_t blocks) {
  count->store(blocks, std::memory_order_release);
  count->notify_one();
}

// Waits until `count` has counted `wanted` blocks or has lastBlockCounted
// set, and gives its value.
inline std::uint32_t waitForBlocks(const std::atomic<std::uint32_t>* count,
                                   std::uint32_t wanted) {
  for (;;) {
    std::uint32_t seen = count->load(std::memory_order_acquire);
    if ((seen & ~lastBlockCounted) >= wanted ||
        (seen & lastBlockCounted) != 0) {
      return seen;
    }
    count->wait(seen, std::memory_order_acquire);
  }
}
