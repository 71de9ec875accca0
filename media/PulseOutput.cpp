#include "media/PulseOutput.h"

#include <pulse/rtclock.h>

#include <algorithm>

namespace media {

namespace {
// The server's buffer and the step it asks for more in: the step sets how
// often the mainloop thread wakes while playing (about 7 times a second). With
// PA_STREAM_ADJUST_LATENCY the sink runs at about tlength - 2 x minreq (here
// 200 ms), so the step stays well below half the buffer, or the sink's own
// latency collapses and the server spins.
constexpr int kBufferMs = 500;
constexpr int kRequestMs = 150;
// Playback starts once this much is queued: the first block after a seek.
constexpr int kStartMs = 20;
// How long a server may take to answer before it counts as absent.
constexpr pa_usec_t kConnectTimeout = 3 * PA_USEC_PER_SEC;
// While the decoder has not caught up, the write callback looks again this often.
constexpr pa_usec_t kRetry = 5 * PA_USEC_PER_MSEC;
// A rewrite at a new gain starts this far after what is being heard, to
// leave the server time to receive it.
constexpr int kRewriteLeadMs = 15;
// How much audio is written between two timing updates while playing.
constexpr int kTimingMs = 500;
// The unscaled copy covers what the server holds: its buffer and its sink's.
constexpr int kHistoryMs = 1000;

std::size_t framesIn(int rate, int ms) { return static_cast<std::size_t>(rate) * static_cast<std::size_t>(ms) / 1000; }

// Waits, with the mainloop locked, until `op` is done or the connection is gone.
void await(pa_threaded_mainloop* mainloop, pa_context* context, pa_operation* op) {
  if (op == nullptr) return;
  while (pa_operation_get_state(op) == PA_OPERATION_RUNNING && PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
    pa_threaded_mainloop_wait(mainloop);
  pa_operation_unref(op);
}

void forget(pa_operation* op) {
  if (op != nullptr) pa_operation_unref(op);
}
}  // namespace

PulseOutput::PulseOutput(AudioFormat format, Renderer& renderer, LostHandler lost, void* context, std::uint64_t token)
    : format_(format),
      frameBytes_(sizeof(float) * static_cast<std::size_t>(format.channels)),
      renderer_(renderer),
      lost_(lost),
      context_(context),
      token_(token),
      history_(framesIn(format.rate, kHistoryMs) * static_cast<std::size_t>(format.channels)),
      scratch_(history_.size()),
      timingEvery_(framesIn(format.rate, kTimingMs)) {}

std::unique_ptr<PulseOutput> PulseOutput::open(AudioFormat format, Renderer& renderer, const std::string& appName,
                                               LostHandler lost, void* context, std::uint64_t token,
                                               std::string& error) {
  std::unique_ptr<PulseOutput> output(new PulseOutput(format, renderer, lost, context, token));
  output->mainloop_ = pa_threaded_mainloop_new();
  if (output->mainloop_ == nullptr) {
    error = "PulseAudio: no mainloop";
    return nullptr;
  }
  pa_threaded_mainloop_set_name(output->mainloop_, "pulse-output");
  if (pa_threaded_mainloop_start(output->mainloop_) < 0) {
    error = "PulseAudio: the mainloop did not start";
    return nullptr;
  }
  pa_threaded_mainloop_lock(output->mainloop_);
  const bool connected = output->connect(appName, error);
  pa_threaded_mainloop_unlock(output->mainloop_);
  if (!connected) return nullptr;
  return output;
}

std::string PulseOutput::failure(const char* what) const {
  return std::string("PulseAudio: ") + what + " (" + pa_strerror(pa_context_errno(pulse_)) + ")";
}

bool PulseOutput::connect(const std::string& appName, std::string& error) {  // mainloop locked
  pa_proplist* props = pa_proplist_new();
  pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, appName.c_str());
  pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
  pulse_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_), appName.c_str(), props);
  if (pulse_ == nullptr) {
    pa_proplist_free(props);
    error = "PulseAudio: no context";
    return false;
  }
  pa_context_set_state_callback(pulse_, &PulseOutput::contextChanged, this);
  // Never start a server: one that is not running means no sound from it.
  if (pa_context_connect(pulse_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    pa_proplist_free(props);
    error = failure("no server");
    return false;
  }
  timedOut_ = false;
  pa_time_event* timeout = pa_context_rttime_new(
      pulse_, pa_rtclock_now() + kConnectTimeout,
      [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        output->timedOut_ = true;
        pa_threaded_mainloop_signal(output->mainloop_, 0);
      },
      this);
  auto finish = [&](bool ok, const char* what) {
    if (timeout != nullptr) pa_threaded_mainloop_get_api(mainloop_)->time_free(timeout);
    pa_proplist_free(props);
    if (!ok) error = timedOut_ ? std::string("PulseAudio: the server did not answer") : failure(what);
    return ok;
  };
  while (pa_context_get_state(pulse_) != PA_CONTEXT_READY) {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(pulse_)) || timedOut_) return finish(false, "no server");
    pa_threaded_mainloop_wait(mainloop_);
  }

  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(format_.rate),
                            static_cast<std::uint8_t>(format_.channels)};
  pa_channel_map map;
  pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
  stream_ = pa_stream_new_with_proplist(pulse_, appName.c_str(), &spec, &map, props);
  if (stream_ == nullptr) return finish(false, "no stream");
  pa_stream_set_state_callback(stream_, &PulseOutput::streamChanged, this);
  pa_stream_set_write_callback(stream_, &PulseOutput::writable, this);
  pa_buffer_attr attr;
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = static_cast<std::uint32_t>(bytes(framesIn(format_.rate, kBufferMs)));
  attr.prebuf = static_cast<std::uint32_t>(bytes(framesIn(format_.rate, kStartMs)));
  attr.minreq = static_cast<std::uint32_t>(bytes(framesIn(format_.rate, kRequestMs)));
  attr.fragsize = static_cast<std::uint32_t>(-1);
  // No volume of ours on the server: the gain is applied to the samples, so
  // that nothing is stored for the stream and the sink's volume never moves.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING |
                                                    PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
    return finish(false, "the stream did not connect");
  while (pa_stream_get_state(stream_) != PA_STREAM_READY) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)) || timedOut_) return finish(false, "the stream did not start");
    pa_threaded_mainloop_wait(mainloop_);
  }
  ready_ = true;
  return finish(true, nullptr);
}

PulseOutput::~PulseOutput() {  // UI or decoder thread
  if (mainloop_ == nullptr) return;
  pa_threaded_mainloop_lock(mainloop_);
  ready_ = false;
  if (retryEvent_ != nullptr) pa_threaded_mainloop_get_api(mainloop_)->time_free(retryEvent_);
  if (drain_ != nullptr) {
    pa_operation_cancel(drain_);
    pa_operation_unref(drain_);
  }
  if (stream_ != nullptr) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (pulse_ != nullptr) {
    pa_context_set_state_callback(pulse_, nullptr, nullptr);
    pa_context_disconnect(pulse_);
    pa_context_unref(pulse_);
  }
  pa_threaded_mainloop_unlock(mainloop_);
  pa_threaded_mainloop_stop(mainloop_);
  pa_threaded_mainloop_free(mainloop_);
}

// ---- UI or decoder thread ---------------------------------------------------

void PulseOutput::setRunning(bool running) {
  pa_threaded_mainloop_lock(mainloop_);
  running_ = running;
  if (ready_) {
    pa_operation* op = pa_stream_cork(stream_, running ? 0 : 1, &PulseOutput::done, this);
    // A pause is silent when this returns; a start need not wait.
    if (running) {
      forget(op);
      fill();
    } else {
      await(mainloop_, pulse_, op);
    }
    updateTiming();
  }
  pa_threaded_mainloop_unlock(mainloop_);
}

void PulseOutput::discard() {  // UI thread
  pa_threaded_mainloop_lock(mainloop_);
  if (ready_) {
    if (drain_ != nullptr) {
      pa_operation_cancel(drain_);
      pa_operation_unref(drain_);
      drain_ = nullptr;
    }
    draining_ = false;
    drained_ = false;
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    updateTiming();
    written_ = 0;
    historyFrames_ = 0;
  }
  pa_threaded_mainloop_unlock(mainloop_);
}

void PulseOutput::gainChanged() {  // UI thread
  pa_threaded_mainloop_lock(mainloop_);
  const pa_timing_info* timing = ready_ ? pa_stream_get_timing_info(stream_) : nullptr;
  pa_usec_t now = 0;
  // Right after a flush the server's write index is unknown until the next
  // timing update; what was written since then keeps its gain.
  if (timing != nullptr && !timing->write_index_corrupt && historyFrames_ > 0 &&
      pa_stream_get_time(stream_, &now) == 0) {
    const auto heardFrame = static_cast<std::int64_t>(pa_usec_to_bytes(now, pa_stream_get_sample_spec(stream_)) / frameBytes_);
    const std::int64_t writeFrame = timing->write_index / static_cast<std::int64_t>(frameBytes_);
    const std::int64_t from = heardFrame + static_cast<std::int64_t>(framesIn(format_.rate, kRewriteLeadMs));
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(writeFrame - from, 0, static_cast<std::int64_t>(historyFrames_)));
    if (count > 0) {
      copyHistory(scratch_.data(), count, count, renderer_.gain());
      pa_stream_write(stream_, scratch_.data(), bytes(count), nullptr,
                      (writeFrame - static_cast<std::int64_t>(count)) * static_cast<std::int64_t>(frameBytes_),
                      PA_SEEK_ABSOLUTE);
    }
  }
  pa_threaded_mainloop_unlock(mainloop_);
}

Progress PulseOutput::heard(const Renderer& renderer) {  // UI thread
  pa_threaded_mainloop_lock(mainloop_);
  Progress progress = renderer.progress();
  std::int64_t queued = written_;  // without timing, take it all as queued
  pa_usec_t latency = 0;
  int negative = 0;
  if (drained_) {
    queued = 0;
  } else if (ready_ && pa_stream_get_latency(stream_, &latency, &negative) == 0) {
    queued = negative != 0 ? 0 : static_cast<std::int64_t>(latency * static_cast<pa_usec_t>(format_.rate) / PA_USEC_PER_SEC);
  }
  queued = std::clamp<std::int64_t>(queued, 0, std::min(written_, progress.frames));
  pa_threaded_mainloop_unlock(mainloop_);
  progress.frames -= queued;
  progress.ended = progress.ended && queued == 0;
  return progress;
}

// Timing is asked for when it changes (a start, a stop, a flush) and every
// half second of audio while playing; libpulse interpolates in between.
// Stopped, nothing is asked: no wake-ups.
void PulseOutput::updateTiming() {  // mainloop locked
  sinceTiming_ = 0;
  forget(pa_stream_update_timing_info(stream_, nullptr, nullptr));
}

// ---- libpulse's thread ----------------------------------------------------

void PulseOutput::reportLoss() {  // mainloop locked
  pa_threaded_mainloop_signal(mainloop_, 0);
  if (!ready_ || lostReported_) return;
  lostReported_ = true;
  lost_(token_, context_);
}

void PulseOutput::contextChanged(pa_context* context, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  if (PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
    pa_threaded_mainloop_signal(output->mainloop_, 0);
  } else {
    output->reportLoss();
  }
}

void PulseOutput::streamChanged(pa_stream* stream, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
    pa_threaded_mainloop_signal(output->mainloop_, 0);
  } else {
    output->reportLoss();
  }
}

void PulseOutput::done(pa_stream*, int, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->mainloop_, 0);
}

void PulseOutput::drained(pa_stream*, int success, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  if (output->drain_ != nullptr) {
    pa_operation_unref(output->drain_);
    output->drain_ = nullptr;
  }
  output->drained_ = success != 0;
}

void PulseOutput::writable(pa_stream*, std::size_t, void* self) {  // audio callback
  static_cast<PulseOutput*>(self)->fill();
}

void PulseOutput::retry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {  // audio callback
  auto* output = static_cast<PulseOutput*>(self);
  output->retryArmed_ = false;
  output->fill();
}

// Copies `frames` frames of the unscaled copy, starting `back` frames before
// its end, scaled by `gain`.
void PulseOutput::copyHistory(float* out, std::size_t back, std::size_t frames, float gain) const {
  const auto channels = static_cast<std::size_t>(format_.channels);
  const std::size_t capacity = history_.size() / channels;
  std::size_t at = (historyEnd_ + capacity - back) % capacity;
  while (frames > 0) {
    const std::size_t n = std::min(frames, capacity - at);
    const float* in = history_.data() + at * channels;
    for (std::size_t i = 0; i < n * channels; ++i) out[i] = in[i] * gain;
    out += n * channels;
    frames -= n;
    at = (at + n) % capacity;
  }
}

// Writes what the server asks for, as far as the ring has it; no allocation,
// lock of ours or I/O besides libpulse's own.
void PulseOutput::fill() {  // audio callback, mainloop locked
  // Stopped, nothing is taken from the ring: at the start, what the ring
  // holds is written at once, and the server plays it at once.
  if (!running_ || !ready_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return;
  const std::size_t room = pa_stream_writable_size(stream_);
  if (room == static_cast<std::size_t>(-1)) return;
  const auto channels = static_cast<std::size_t>(format_.channels);
  const std::size_t capacity = history_.size() / channels;
  std::size_t frames = room / frameBytes_;
  bool dry = false;
  while (frames > 0 && !dry) {
    void* data = nullptr;
    std::size_t size = bytes(frames);
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || data == nullptr) break;
    const std::size_t chunk = std::min({frames, size / frameBytes_, capacity});
    std::size_t got = 0;
    while (got < chunk) {
      const std::size_t span = std::min(chunk - got, capacity - historyEnd_);
      const std::size_t n = renderer_.takeUnscaled(history_.data() + historyEnd_ * channels, span);
      historyEnd_ = (historyEnd_ + n) % capacity;
      got += n;
      if (n < span) break;
    }
    dry = got < chunk;
    if (got == 0) {
      pa_stream_cancel_write(stream_);
      break;
    }
    copyHistory(static_cast<float*>(data), got, got, renderer_.gain());
    pa_stream_write(stream_, data, bytes(got), nullptr, 0, PA_SEEK_RELATIVE);
    historyFrames_ = std::min(capacity, historyFrames_ + got);
    written_ += static_cast<std::int64_t>(got);
    sinceTiming_ += got;
    frames -= got;
  }
  if (sinceTiming_ >= timingEvery_) updateTiming();
  if (renderer_.ended()) {
    // Play out what is queued, also when it is less than the start amount.
    if (!draining_) {
      draining_ = true;
      drain_ = pa_stream_drain(stream_, &PulseOutput::drained, this);
    }
    return;
  }
  if (dry && !retryArmed_) {
    retryArmed_ = true;
    if (retryEvent_ == nullptr) {
      retryEvent_ = pa_context_rttime_new(pulse_, pa_rtclock_now() + kRetry, &PulseOutput::retry, this);
    } else {
      pa_context_rttime_restart(pulse_, retryEvent_, pa_rtclock_now() + kRetry);
    }
  }
}

}  // namespace media
