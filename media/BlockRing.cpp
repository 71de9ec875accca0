#include "media/BlockRing.h"

#include <cassert>

namespace media {

BlockRing::BlockRing(std::size_t capacity) : blocks_(new Block[capacity]), mask_(capacity - 1) {
  assert(capacity > 0 && (capacity & mask_) == 0);
}

Block* BlockRing::writable() {  // decoder thread
  const std::size_t w = written_.load(std::memory_order_relaxed);
  if (w - read_.load(std::memory_order_acquire) > mask_) return nullptr;
  return &blocks_[w & mask_];
}

void BlockRing::publish() {  // decoder thread
  written_.fetch_add(1, std::memory_order_seq_cst);
  // Pairs with waitReadable(): either the waiter's check sees the block, or
  // this load sees the waiter and the notify reaches it under the mutex.
  if (waiters_.load(std::memory_order_seq_cst) > 0) {
    std::lock_guard lock(waitMutex_);
    published_.notify_all();
  }
}

const Block* BlockRing::readable() {  // audio callback
  const std::size_t r = read_.load(std::memory_order_relaxed);
  if (r == written_.load(std::memory_order_acquire)) return nullptr;
  return &blocks_[r & mask_];
}

void BlockRing::release() {  // audio callback
  read_.fetch_add(1, std::memory_order_release);
}

bool BlockRing::waitReadable(std::chrono::steady_clock::time_point deadline) {  // null output, hand-driven
  waiters_.fetch_add(1, std::memory_order_seq_cst);
  bool ready;
  {
    std::unique_lock lock(waitMutex_);
    ready = published_.wait_until(lock, deadline, [this] {
      return read_.load(std::memory_order_relaxed) != written_.load(std::memory_order_acquire);
    });
  }
  waiters_.fetch_sub(1, std::memory_order_relaxed);
  return ready;
}

}  // namespace media
