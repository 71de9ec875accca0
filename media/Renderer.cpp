#include "media/Renderer.h"

#include <algorithm>
#include <cstring>

namespace media {

namespace {
constexpr int kFrameBits = 64 - 1 - Progress::kSerialBits;
constexpr std::uint64_t kFrameMask = (std::uint64_t{1} << kFrameBits) - 1;
}  // namespace

Renderer::Renderer(BlockRing& ring, Wakeup& producer) : ring_(ring), producer_(producer) {}

std::uint64_t Renderer::pack(std::uint32_t serial, std::int64_t frames, bool ended) {
  return (std::uint64_t{serial & Progress::kSerialMask} << (kFrameBits + 1)) |
         (std::uint64_t{ended} << kFrameBits) | (static_cast<std::uint64_t>(frames) & kFrameMask);
}

void Renderer::follow(std::uint32_t serial) {  // UI thread
  wanted_.store(serial, std::memory_order_release);
  // Reads give "nothing played yet" for the new command at once. A store of
  // the callback racing with this one carries an older serial, which reads
  // take for the same answer.
  progress_.store(pack(serial, 0, false), std::memory_order_release);
}

Progress Renderer::progress() const {  // UI thread
  const std::uint64_t p = progress_.load(std::memory_order_acquire);
  return {static_cast<std::uint32_t>(p >> (kFrameBits + 1)), static_cast<std::int64_t>(p & kFrameMask),
          ((p >> kFrameBits) & 1) != 0};
}

void Renderer::copy(float* out, const float* in, std::size_t samples, float gain) const {  // audio callback
  if (gain == 1.0f) {
    std::memcpy(out, in, samples * sizeof(float));
    return;
  }
  for (std::size_t i = 0; i < samples; ++i) out[i] = in[i] * gain;
}

std::size_t Renderer::takeScaled(float* out, std::size_t frames, float gain) {  // audio callback
  const std::uint32_t wanted = wanted_.load(std::memory_order_acquire);
  if (wanted != serial_) {
    serial_ = wanted;
    played_ = 0;
    ended_ = false;
  }
  const auto channels = static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  while (done < frames && !ended_) {
    const Block* block = ring_.readable();
    if (block == nullptr) break;
    if (block->serial != serial_) {  // audio of an older command: never played
      offset_ = 0;
      ring_.release();
      wakeProducer();
      continue;
    }
    const std::size_t n = std::min<std::size_t>(frames - done, block->frames - offset_);
    copy(out + done * channels, block->samples + offset_ * channels, n * channels, gain);
    offset_ += n;
    done += n;
    if (offset_ == block->frames) {
      ended_ = block->last;
      offset_ = 0;
      ring_.release();
      wakeProducer();
    }
  }
  played_ += static_cast<std::int64_t>(done);
  progress_.store(pack(serial_, played_, ended_), std::memory_order_release);
  return done;
}

// The decoder refills the ring in one go once half of it is free, instead of
// waking for every block.
void Renderer::wakeProducer() {  // audio callback
  if (ring_.filled() <= ring_.capacity() / 2) producer_.post();
}

void Renderer::render(float* out, std::size_t frames) {  // audio callback
  const std::size_t done = take(out, frames);
  const auto channels = static_cast<std::size_t>(channels_);
  std::fill(out + done * channels, out + frames * channels, 0.0f);
}

}  // namespace media
