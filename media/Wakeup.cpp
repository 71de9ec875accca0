#include "media/Wakeup.h"

#include <cerrno>
#include <ctime>

namespace media {

Wakeup::Wakeup() { sem_init(&sem_, 0, 0); }

Wakeup::~Wakeup() { sem_destroy(&sem_); }

void Wakeup::post() { sem_post(&sem_); }

void Wakeup::wait() {
  while (sem_wait(&sem_) != 0 && errno == EINTR) {
  }
  drain();
}

void Wakeup::waitUntil(std::chrono::steady_clock::time_point deadline) {
  const auto since = deadline.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  timespec until{};
  until.tv_sec = static_cast<time_t>(seconds.count());
  until.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
  // steady_clock is CLOCK_MONOTONIC with libstdc++.
  while (sem_clockwait(&sem_, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
  }
  drain();
}

// Posts that piled up while the sleeper was busy are all answered by the one
// look it takes after waking.
void Wakeup::drain() {
  while (sem_trywait(&sem_) == 0) {
  }
}

}  // namespace media
