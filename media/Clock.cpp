#include "media/Clock.h"

#include <algorithm>

namespace media {

Clock::~Clock() = default;

std::chrono::nanoseconds SteadyClock::now() const {  // any thread
  return std::chrono::steady_clock::now().time_since_epoch();
}

std::chrono::nanoseconds ManualClock::now() const {  // any thread
  return std::chrono::nanoseconds(now_.load(std::memory_order_acquire));
}

void ManualClock::advance(std::chrono::nanoseconds step) {  // the advancing thread
  // Holding the lock while the followers catch up keeps a follower alive
  // (unfollow waits) and makes concurrent advances take turns.
  std::lock_guard lock(mutex_);
  const auto reached = now_.load(std::memory_order_relaxed) + std::max<std::int64_t>(step.count(), 0);
  now_.store(reached, std::memory_order_release);
  for (ClockFollower* follower : followers_) follower->catchUp(std::chrono::nanoseconds(reached));
}

void ManualClock::follow(ClockFollower* follower) {  // UI or decoder thread
  std::lock_guard lock(mutex_);
  followers_.push_back(follower);
}

void ManualClock::unfollow(ClockFollower* follower) {  // UI or decoder thread
  std::lock_guard lock(mutex_);
  std::erase(followers_, follower);
}

}  // namespace media
