#pragma once

#include <cassert>
#include <mutex>

namespace media {

// A function that must run under a lock takes the caller's lock as a
// parameter, so that it cannot be called without one. Debug builds check that
// the token is owned and locks the mutex the function needs.
inline void assertHolds([[maybe_unused]] const std::unique_lock<std::mutex>& lock,
                        [[maybe_unused]] const std::mutex& mutex) {
  assert(lock.owns_lock() && lock.mutex() == &mutex);
}

}  // namespace media
