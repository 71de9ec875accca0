#include "media/BlockRing.h"

#include <algorithm>
#include <cassert>

namespace media {

BlockRing::BlockRing(std::size_t capacity) : blocks_(new Block[capacity]), mask_(capacity - 1) {
  assert(capacity > 0 && (capacity & mask_) == 0);
}

Block* BlockRing::writable(std::size_t keepFree) {  // decoder thread
  const std::size_t w = written_.load(std::memory_order_relaxed);
  if (w - read_.load(std::memory_order_acquire) + keepFree > mask_) return nullptr;
  return &blocks_[w & mask_];
}

void BlockRing::publish() {  // decoder thread
  written_.fetch_add(1, std::memory_order_seq_cst);
  // Pairs with waitReadable(): either the waiter's check sees the block, or
  // this load sees the waiter and the notify reaches it under the mutex.
  const std::size_t awaited = awaited_.load(std::memory_order_seq_cst);
  if (awaited > 0 && enoughFor(awaited)) {
    std::lock_guard lock(waitMutex_);
    published_.notify_all();
  }
}

bool BlockRing::enoughFor(std::size_t blocks) const {  // either side
  const std::size_t written = written_.load(std::memory_order_acquire);
  const std::size_t filled = written - read_.load(std::memory_order_acquire);
  return filled >= blocks || (filled > 0 && blocks_[(written - 1) & mask_].last);
}

const Block* BlockRing::readable() {  // audio callback
  const std::size_t r = read_.load(std::memory_order_relaxed);
  if (r == written_.load(std::memory_order_acquire)) return nullptr;
  return &blocks_[r & mask_];
}

void BlockRing::release() {  // audio callback
  read_.fetch_add(1, std::memory_order_release);
}

bool BlockRing::waitReadable(std::chrono::steady_clock::time_point deadline,
                             std::size_t blocks) {  // null output, hand-driven
  blocks = std::clamp<std::size_t>(blocks, 1, capacity());
  awaited_.store(blocks, std::memory_order_seq_cst);
  {
    std::unique_lock lock(waitMutex_);
    published_.wait_until(lock, deadline, [this, blocks] { return enoughFor(blocks); });
  }
  awaited_.store(0, std::memory_order_relaxed);
  return read_.load(std::memory_order_relaxed) != written_.load(std::memory_order_acquire);
}

}  // namespace media
