#pragma once

#include <semaphore.h>

#include <chrono>

namespace media {

// Wakes a sleeping thread. post() is lock-free and allocation-free (a futex
// wake at most), so the audio callback may use it; the sleeper re-checks its
// state after every return, so extra posts only cost a look.
class Wakeup {
 public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  void post();  // any thread
  void wait();  // the one sleeping thread
  // Returns at the deadline at the latest.
  void waitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  void drain();
  sem_t sem_;
};

}  // namespace media
