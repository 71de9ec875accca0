#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace media {

// The time base of the null output, which consumes audio at the clock's pace.
class Clock {
 public:
  virtual ~Clock();
  virtual std::chrono::nanoseconds now() const = 0;
};

// The program's clock: std::chrono::steady_clock.
class SteadyClock final : public Clock {
 public:
  std::chrono::nanoseconds now() const override;
};

// Something that consumes audio at the pace of a ManualClock (the null output).
class ClockFollower {
 public:
  virtual ~ClockFollower() = default;
  // Called by ManualClock::advance on the advancing thread; returns once the
  // follower has caught up with `now`.
  virtual void catchUp(std::chrono::nanoseconds now) = 0;
};

// A clock that moves only when told, for tests and benchmarks. advance() returns
// only after every null output following the clock has consumed that much audio
// (waiting, bounded, for the decoder thread to supply it), so a position read
// right after it is deterministic.
class ManualClock final : public Clock {
 public:
  std::chrono::nanoseconds now() const override;
  void advance(std::chrono::nanoseconds step);

  // The null output registers and unregisters itself.
  void follow(ClockFollower* follower);
  void unfollow(ClockFollower* follower);

 private:
  std::atomic<std::int64_t> now_{0};
  std::mutex mutex_;  // guards followers_ and serialises advance()
  std::vector<ClockFollower*> followers_;
};

}  // namespace media
