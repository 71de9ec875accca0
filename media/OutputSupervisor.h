#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/AudioFormat.h"
#include "media/Clock.h"
#include "media/Engine.h"
#include "media/Output.h"
#include "media/Renderer.h"
#include "media/Wakeup.h"

namespace media {

// Owns the engine's output: opens the device the options choose (PulseAudio,
// SDL, or none), falls back to the null output when none opens, and, when the
// device is lost, plays on the null output while it opens one again with
// backoff. Says once, through takeNotice, when there is no sound.
class OutputSupervisor {
 public:
  // UI thread. Every output it opens calls into `renderer`; a lost device
  // posts `decoderWakeup`, and the decoder thread then calls supervise().
  OutputSupervisor(const EngineOptions& options, Renderer& renderer, Wakeup& decoderWakeup);
  // UI thread, once the decoder thread has ended.
  ~OutputSupervisor();
  OutputSupervisor(const OutputSupervisor&) = delete;
  OutputSupervisor& operator=(const OutputSupervisor&) = delete;

  // UI thread: stops, and keeps or opens an output for `format`.
  void prepare(AudioFormat format);
  // UI thread.
  void setRunning(bool running);
  // UI thread: the output drops what it holds of earlier commands.
  void discard();
  // UI thread: the renderer's gain changed.
  void gainChanged();
  // UI thread: what has been heard of the current command.
  Progress heard() const;
  // UI thread: why there is no sound, once; empty otherwise.
  std::string takeNotice();

  // Decoder thread: replaces a lost device by the null output and opens a
  // device again when an attempt is due. Returns when the next one is due.
  std::optional<std::chrono::steady_clock::time_point> supervise();

 private:
  using Lock = std::unique_lock<std::mutex>;

  // The device outputs tried, in order.
  enum class Devices { None, Pulse, Sdl, PulseThenSdl };
  static Devices devicesFor(OutputChoice choice);  // UI thread

  // UI or decoder thread, with the output lock held.
  void setRunning(bool running, const Lock& outputLock);
  void prepare(AudioFormat format, const Lock& outputLock);
  void closeOutput(const Lock& outputLock);
  void useNullOutput(const Lock& outputLock);
  // With no output open: the device output as chosen, or false and why not.
  bool openDevice(std::string& error, const Lock& outputLock);
  bool tryPulse(std::string& error, const Lock& outputLock);
  bool trySdl(std::string& error, const Lock& outputLock);
  void useDevice(std::unique_ptr<Output> device, std::uint64_t token, const Lock& outputLock);
  void tellOnce(const std::string& text, const Lock& outputLock);

  // SDL's event-pushing thread.
  static void deviceRemoved(SDL_AudioDeviceID which, void* self);
  // libpulse's thread, or the thread that starts an SDL output whose device
  // does not open again.
  static void deviceLost(std::uint64_t token, void* self);

  const std::string appName_;
  SampleTap* const tap_;
  SteadyClock steadyClock_;
  Clock& clock_;  // the null output's
  Renderer& renderer_;
  Wakeup& decoderWakeup_;
  const Devices devices_;

  // Under outputMutex_.
  mutable std::mutex outputMutex_;
  std::unique_ptr<Output> output_;
  bool onDevice_ = false;     // output_ is a device, not the null output
  std::uint64_t tokens_ = 0;  // counts the device outputs opened
  AudioFormat outputFormat_;
  bool running_ = false;
  std::string notice_;
  bool noticeGiven_ = false;
  bool reopenPending_ = false;
  int reopenFailures_ = 0;
  std::chrono::steady_clock::time_point reopenAt_;
  std::string reopenError_;

  std::atomic<std::uint64_t> liveToken_{0};      // the device output's token, 0 for none
  std::atomic<std::uint64_t> lostToken_{0};      // a device output that was lost
  std::atomic<SDL_AudioDeviceID> sdlDevice_{0};  // the open SDL device, 0 for none
  std::atomic<bool> reopenPendingHint_{false};   // reopenPending_ without the lock
};

}  // namespace media
