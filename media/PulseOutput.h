#pragma once

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/AudioFormat.h"
#include "media/Output.h"
#include "media/Renderer.h"

namespace media {

// A playback stream on a PulseAudio server (PipeWire's pulse server too),
// driven by libpulse's threaded mainloop; the write callback is the audio
// callback. The server holds about 400 ms, asked for in 100 ms steps, so that
// playing costs a few wake-ups a second. Stopped, the stream is corked and
// nothing is written: no wake-ups at all. A new command flushes what is queued; a gain change
// rewrites it from the unscaled copy kept here, so neither waits for the
// queue to play out.
class PulseOutput final : public Output {
 public:
  // Calls `lost(token, context)` on libpulse's thread when the server goes away.
  using LostHandler = void (*)(std::uint64_t token, void* context);

  // nullptr and the reason in `error` when no server answers or the stream
  // cannot be made. Never starts a server.
  static std::unique_ptr<PulseOutput> open(AudioFormat format, Renderer& renderer, const std::string& appName,
                                           LostHandler lost, void* context, std::uint64_t token,
                                           std::string& error);
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  void setRunning(bool running) override;  // UI or decoder thread
  void discard() override;                  // UI thread
  void gainChanged() override;              // UI thread
  Progress heard(const Renderer& renderer) override;  // UI thread

 private:
  PulseOutput(AudioFormat format, Renderer& renderer, LostHandler lost, void* context, std::uint64_t token);
  bool connect(const std::string& appName, std::string& error);  // with the mainloop locked
  std::string failure(const char* what) const;
  std::size_t bytes(std::size_t frames) const { return frames * frameBytes_; }

  // libpulse's thread, with the mainloop locked.
  static void contextChanged(pa_context* context, void* self);
  static void streamChanged(pa_stream* stream, void* self);
  static void writable(pa_stream* stream, std::size_t bytes, void* self);  // audio callback
  static void retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);
  static void drained(pa_stream* stream, int success, void* self);
  static void done(pa_stream* stream, int success, void* self);
  void fill();  // audio callback
  void copyHistory(float* out, std::size_t back, std::size_t frames, float gain) const;
  void reportLoss();
  void updateTiming();

  const AudioFormat format_;
  const std::size_t frameBytes_;
  Renderer& renderer_;
  const LostHandler lost_;
  void* const context_;
  const std::uint64_t token_;

  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* pulse_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_time_event* retryEvent_ = nullptr;

  // Under the mainloop lock.
  bool ready_ = false;      // connected, and not closing
  bool running_ = false;
  bool timedOut_ = false;   // while connecting
  bool lostReported_ = false;
  bool retryArmed_ = false;
  bool draining_ = false;   // the last block is written and a drain was asked for
  bool drained_ = false;    // ... and the server says it has played out
  pa_operation* drain_ = nullptr;
  std::int64_t written_ = 0;  // frames written since the last flush
  // The unscaled audio last written, for rewriting the queue at a new gain:
  // a ring of history_.size() / channels frames ending at historyEnd_.
  std::vector<float> history_;
  std::vector<float> scratch_;  // the rewrite, scaled
  std::size_t historyFrames_ = 0;
  std::size_t historyEnd_ = 0;
  const std::size_t timingEvery_;  // frames
  std::size_t sinceTiming_ = 0;    // frames written since the last timing update
};

}  // namespace media
