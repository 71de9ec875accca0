#pragma once

#include <pulse/simple.h>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace media::testing {

// A private PulseAudio server with one null sink ("nul"), in a directory of
// its own; ended by its PID. pulseaudio missing is a failure, not a skip.
class PulseServer {
 public:
  // `dir`: where the socket goes; a fresh temporary directory when empty.
  explicit PulseServer(std::string dir = {});
  ~PulseServer();
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  const std::string& dir() const { return dir_; }
  std::string address() const { return "unix:" + dir_ + "/pulse/native"; }
  void kill();  // SIGKILL, as a crash would end it

 private:
  std::string dir_;
  std::string error_;
  pid_t pid_ = -1;
};

// Records what reaches the null sink (its monitor), as the peak of every 10 ms.
class SinkRecorder {
 public:
  static constexpr float kSound = 0.05f;     // a peak above this is sound
  static constexpr float kSilence = 0.001f;  // a peak below this is silence

  explicit SinkRecorder(const std::string& address);
  ~SinkRecorder();
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;

  bool recording() const { return stream_ != nullptr; }
  // The count of 10 ms pieces recorded so far.
  std::size_t mark();
  // Waits (bounded) for a piece of sound, or for 50 ms of silence, recorded after `from`.
  bool waitForSound(std::size_t from);
  bool waitForSilence(std::size_t from);
  // Pieces of sound among those recorded after `from`.
  std::size_t soundSince(std::size_t from);
  // Pieces in [from, to) with a peak above `level`.
  std::size_t countAbove(std::size_t from, std::size_t to, float level);
  // The median peak of the pieces recorded after `from`.
  float medianSince(std::size_t from);

 private:
  template <typename Done>
  bool waitUntil(Done done);
  void record();  // recording thread

  pa_simple* stream_ = nullptr;
  std::mutex mutex_;
  std::condition_variable grown_;
  std::vector<float> peaks_;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace media::testing
