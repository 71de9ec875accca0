#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "media/AudioFormat.h"

namespace media {

// One run of decoded audio. `serial` names the command (open, seek, stop) the
// audio belongs to; the consumer drops blocks of older commands unplayed.
struct Block {
  static constexpr std::size_t kFrames = 4096;

  std::uint32_t serial = 0;
  std::uint32_t frames = 0;  // frames held in `samples`, 0..kFrames
  bool last = false;         // the stream ends after this block
  float samples[kFrames * kMaxChannels];
};

// Single-producer single-consumer ring of preallocated blocks. The producer is
// the decoder thread, the consumer the audio callback. Nothing here allocates or
// locks after construction, except the optional waits below, which only the
// null output's hand-driven mode and the producer's notification touch.
class BlockRing {
 public:
  explicit BlockRing(std::size_t capacity);  // a power of two
  BlockRing(const BlockRing&) = delete;
  BlockRing& operator=(const BlockRing&) = delete;

  // Producer side.
  // The next free block, or nullptr when no more than `keepFree` blocks are free.
  Block* writable(std::size_t keepFree = 0);
  void publish();     // hands the block from writable() to the consumer

  // Consumer side.
  const Block* readable();  // the oldest published block, or nullptr when empty
  void release();           // gives the block from readable() back

  // For a consumer that is not real-time: waits until `blocks` blocks are
  // published (fewer if the stream's last block is among them) or the
  // deadline passes; true when a block is there. Waiting for several blocks
  // at once spares the producer a wake-up per block.
  bool waitReadable(std::chrono::steady_clock::time_point deadline, std::size_t blocks = 1);

  std::size_t capacity() const { return mask_ + 1; }
  // Consumer side: blocks published and not yet released.
  std::size_t filled() const {
    return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
  }

 private:
  bool enoughFor(std::size_t blocks) const;

  std::unique_ptr<Block[]> blocks_;
  std::size_t mask_;
  alignas(64) std::atomic<std::size_t> written_{0};
  alignas(64) std::atomic<std::size_t> read_{0};
  alignas(64) std::atomic<std::size_t> awaited_{0};  // blocks a waiting consumer wants, 0: none waits
  std::mutex waitMutex_;
  std::condition_variable published_;
};

}  // namespace media
