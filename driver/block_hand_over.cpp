/*
 * Runs a second thread that trades blocks with its starter through two shared counts; a successful
 * start needs one matching end, which joins the thread.
 */
#include "driver/block_hand_over.h"

#include <pthread.h>

namespace {

// The threads only read or write whole blocks: a small stack is plenty.
constexpr std::size_t blockThreadStackBytes = 256 * 1024;

}  // namespace

bool startBlockThread(BlockHandOver* blocks, void* (*body)(void*)) {
  blocks->blocksPassed = 0;
  // Relaxed is enough: pthread_create makes these writes visible to the new thread.
  blocks->blocksReady.store(0, std::memory_order_relaxed);
  blocks->blocksDone.store(0, std::memory_order_relaxed);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    return false;
  }
  pthread_attr_setstacksize(&attributes, blockThreadStackBytes);
  blocks->running =
      pthread_create(&blocks->thread, &attributes, body, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  return blocks->running;
}

void endBlockThread(BlockHandOver* blocks, std::atomic<std::uint32_t>* count) {
  // The flag changes the word even when the count has not grown, so a waiting thread wakes before
  // the join.
  countBlocks(count, blocks->blocksPassed | lastBlockCounted);
  pthread_join(blocks->thread, nullptr);
  blocks->running = false;
}
