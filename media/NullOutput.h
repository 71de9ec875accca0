#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "media/AudioFormat.h"
#include "media/Clock.h"
#include "media/Output.h"
#include "media/Renderer.h"

namespace media {

// An output with no device: consumes audio at the pace of a clock. On a
// ManualClock it follows advance() on the advancing thread, waiting (bounded)
// for the decoder so that the consumed amount is exact; on any other clock a
// thread of its own plays the part of the device's callback, in real time.
class NullOutput final : public Output, private ClockFollower {
 public:
  NullOutput(AudioFormat format, Renderer& renderer, Clock& clock, SampleTap* tap = nullptr);
  ~NullOutput() override;

  void setRunning(bool running) override;  // UI or decoder thread

 private:
  static constexpr std::size_t kChunkFrames = 1024;

  void catchUp(std::chrono::nanoseconds now) override;  // the advancing thread
  void pace();                                          // null output thread
  // Audio callback, with the device lock held: consumes what is due by `now`.
  void consumeUntil(std::chrono::nanoseconds now, bool waitForDecoder, const std::unique_lock<std::mutex>& deviceLock);
  // Audio callback, with the device lock held: frames due by `now` and not yet consumed.
  std::int64_t dueFrames(std::chrono::nanoseconds now, const std::unique_lock<std::mutex>& deviceLock) const;

  const AudioFormat format_;
  Renderer& renderer_;
  Clock& clock_;
  ManualClock* const manual_;
  SampleTap* const tap_;
  std::vector<float> buffer_;  // one chunk, allocated here once

  std::mutex mutex_;  // the device lock: held while consuming
  std::condition_variable changed_;
  bool running_ = false;
  bool quit_ = false;
  std::chrono::nanoseconds origin_{0};  // clock reading when running began
  std::int64_t consumed_ = 0;           // frames consumed since origin_
  std::thread thread_;
};

}  // namespace media
