#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "media/BlockRing.h"
#include "media/Wakeup.h"

namespace media {

// What the output has played of the current command, as the UI thread reads it.
struct Progress {
  std::uint32_t serial = 0;  // low kSerialBits of the command's serial
  std::int64_t frames = 0;   // frames handed to the output since the command
  bool ended = false;        // the stream's last block has been handed out

  static constexpr int kSerialBits = 24;
  static constexpr std::uint32_t kSerialMask = (1u << kSerialBits) - 1;
};

// The body of the audio callback: copies the current command's audio from the
// ring, applies the gain, pads with silence and counts frames. No allocation,
// lock, I/O or logging; every public member says which thread calls it.
class Renderer {
 public:
  Renderer(BlockRing& ring, Wakeup& producer);

  // UI thread, only while no output is running.
  void setChannels(int channels) { channels_ = channels; }
  // UI thread: from the next buffer on, only audio of this command is played.
  void follow(std::uint32_t serial);
  // UI thread: linear gain, applied from the next buffer on.
  void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
  // Any thread.
  float gain() const { return gain_.load(std::memory_order_relaxed); }
  int channels() const { return channels_; }
  // UI thread.
  Progress progress() const;

  // Audio callback: fills all `frames`, the part with no audio with silence.
  void render(float* out, std::size_t frames);
  // Audio callback: copies up to `frames` frames of audio, returns how many;
  // fewer when the ring ran dry or the stream ended.
  std::size_t take(float* out, std::size_t frames) { return takeScaled(out, frames, gain()); }
  // Audio callback: as take, but leaves the gain to the caller.
  std::size_t takeUnscaled(float* out, std::size_t frames) { return takeScaled(out, frames, 1.0f); }
  // Audio callback: the current command's stream has ended.
  bool ended() const { return ended_; }
  // Audio callback, for a consumer that may wait for the decoder.
  BlockRing& ring() { return ring_; }

 private:
  static std::uint64_t pack(std::uint32_t serial, std::int64_t frames, bool ended);
  void wakeProducer();
  std::size_t takeScaled(float* out, std::size_t frames, float gain);
  void copy(float* out, const float* in, std::size_t samples, float gain) const;

  BlockRing& ring_;
  Wakeup& producer_;
  int channels_ = 2;
  std::atomic<std::uint32_t> wanted_{0};
  std::atomic<float> gain_{1.0f};
  std::atomic<std::uint64_t> progress_{0};

  // Owned by whichever output runs the callback; outputs take turns.
  std::uint32_t serial_ = 0;
  std::int64_t played_ = 0;
  bool ended_ = false;
  std::size_t offset_ = 0;  // frames already taken from the oldest block
};

}  // namespace media
