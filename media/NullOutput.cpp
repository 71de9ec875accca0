/*
 * Stands in for an audio device: it takes samples from the renderer at the rate the clock's
 * elapsed time calls for, pads what the renderer lacks with silence and shows each chunk to the
 * tap. With a ManualClock it is a follower and consumes in catchUp; on any other clock its own
 * thread wakes every 5 ms, or on a change, and consumes. mutex_ guards all state and is held for
 * each whole consumption.
 */
#include "media/NullOutput.h"

#include <algorithm>

#include "media/LockToken.h"

namespace media {

namespace {
// How long hand-driven consumption waits for the decoder before it pads with
// silence; generous for sanitizer builds, never reached in a healthy run.
constexpr auto kDecoderPatience = std::chrono::seconds(10);
// The real-time thread's wake-up period.
constexpr auto kPeriod = std::chrono::milliseconds(5);
}  // namespace

NullOutput::NullOutput(AudioFormat format, Renderer& renderer, Clock& clock, SampleTap* tap)
    : format_(format),
      renderer_(renderer),
      clock_(clock),
      manual_(dynamic_cast<ManualClock*>(&clock)),
      tap_(tap),
      buffer_(kChunkFrames * static_cast<std::size_t>(format.channels)) {
  if (manual_ != nullptr) {
    manual_->follow(this);
  } else {
    thread_ = std::thread([this] { pace(); });
  }
}

NullOutput::~NullOutput() {
  // A follower has no thread to stop or join.
  if (manual_ != nullptr) {
    manual_->unfollow(this);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so pace, which checks it while holding the lock, cannot miss the notify.
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void NullOutput::setRunning(bool running) {  // UI or decoder thread
  {
    std::lock_guard lock(mutex_);
    if (running == running_) return;
    running_ = running;
    // Each start or stop resets origin and count, so paused time is never owed; a call with the
    // same state keeps the count.
    origin_ = clock_.now();
    consumed_ = 0;
  }
  changed_.notify_all();
}

std::int64_t NullOutput::dueFrames(std::chrono::nanoseconds now,
                                   const std::unique_lock<std::mutex>& deviceLock) const {  // audio callback
  assertHolds(deviceLock, mutex_);
  const auto elapsed = std::max<std::int64_t>((now - origin_).count(), 0);
  // elapsed * rate / 1e9 without overflow for centuries of nanoseconds.
  const std::int64_t seconds = elapsed / 1'000'000'000;
  const std::int64_t rest = elapsed % 1'000'000'000;
  // At 44100 Hz, 2.5 s elapsed gives 2*44100 + 500000000*44100/1e9 = 88200 + 22050 = 110250
  // frames.
  const std::int64_t frames = seconds * format_.rate + rest * format_.rate / 1'000'000'000;
  return frames - consumed_;
}

void NullOutput::consumeUntil(std::chrono::nanoseconds now, bool waitForDecoder,
                              const std::unique_lock<std::mutex>& deviceLock) {  // audio callback
  assertHolds(deviceLock, mutex_);
  const auto channels = static_cast<std::size_t>(format_.channels);
  const auto giveUp = std::chrono::steady_clock::now() + kDecoderPatience;
  std::int64_t due = dueFrames(now, deviceLock);
  while (due > 0) {
    // 2500 due frames go out as 1024, 1024 and 452, to fit buffer_.
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(due, kChunkFrames));
    std::size_t done = renderer_.take(buffer_.data(), chunk);
    // Only catchUp waits, until the chunk is full, the renderer has ended or ten seconds have
    // passed; the thread pads at once.
    while (waitForDecoder && done < chunk && !renderer_.ended() && std::chrono::steady_clock::now() < giveUp) {
      renderer_.ring().waitReadable(giveUp, renderer_.ring().capacity() / 2);
      done += renderer_.take(buffer_.data() + done * channels, chunk - done);
    }
    // consumed_ then advances by the whole chunk, keeping the count in step with the clock.
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(done * channels),
              buffer_.begin() + static_cast<std::ptrdiff_t>(chunk * channels), 0.0f);
    if (tap_ != nullptr) tap_->consumed(buffer_.data(), chunk, format_.channels);
    consumed_ += static_cast<std::int64_t>(chunk);
    due -= static_cast<std::int64_t>(chunk);
  }
}

void NullOutput::catchUp(std::chrono::nanoseconds now) {  // the advancing thread
  std::unique_lock lock(mutex_);
  if (running_) consumeUntil(now, true, lock);
}

void NullOutput::pace() {  // null output thread
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!running_) {
      // Stopped: waits without a timeout until setRunning or the destructor notifies.
      changed_.wait(lock);
      continue;
    }
    consumeUntil(clock_.now(), false, lock);
    changed_.wait_for(lock, kPeriod);
  }
}

}  // namespace media
