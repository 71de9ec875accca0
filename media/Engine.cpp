// The engine: a facade on the UI thread over a decoder thread and an output.
//
// Threads
// - UI thread: every public call of Engine. open() opens and measures the file
//   itself (Mp3File::open scans every frame, which also gives the seek index),
//   then hands it to the decoder thread; pause, play and stop switch the
//   output synchronously; a seek is recorded at once (reads give the new
//   position) and carried out by the decoder thread.
// - Decoder thread (decoderMain): takes the UI's commands, decodes blocks of
//   float samples into the ring, and corrects the duration where the data ends
//   early (a file truncated while it plays) or decodes longer than the scan
//   counted (a damaged stream). After every wake-up it lets the
//   OutputSupervisor look after the output: when the device is lost (SDL
//   reports it removed, or the PulseAudio server goes away) the supervisor
//   lets the null output take over and opens a device again with backoff, and
//   says when the decoder should wake for the next attempt.
// - Audio callback: libpulse's mainloop thread (PulseOutput), SDL's thread
//   (SdlOutput), the null output's own thread on a real-time clock, or the
//   thread calling ManualClock::advance. It runs only
//   Renderer: copies from the ring, applies the gain, pads with silence and
//   counts frames; no allocation, lock, I/O or logging.
//
// What crosses
// - UI -> decoder: `pending_` (a new file, a seek target with its serial, quit)
//   under commandMutex_, then a post on decoderWakeup_; decoder -> UI: the
//   corrected length, under commandMutex_.
// - decoder -> callback: the SPSC BlockRing; each block carries the serial of
//   the command it belongs to, and the renderer drops blocks of older serials
//   unplayed, so audio queued before a seek, stop or open never sounds.
// - callback -> UI: Renderer's packed progress atomic (serial, frames, ended),
//   less what the output still holds unheard (OutputSupervisor::heard);
//   callback -> decoder: a post on decoderWakeup_ once half the ring is free.
// - The output itself: inside the OutputSupervisor, under its own mutex, which
//   the UI thread and the decoder thread take; a device's loss comes from
//   SDL's or libpulse's thread as an atomic token and a post on decoderWakeup_.
//
// Locks: commandMutex_ here and the supervisor's output mutex are never held
// together; the callback takes neither.
#include "media/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <pthread.h>

#include "media/BlockRing.h"
#include "media/Mp3File.h"
#include "media/OutputSupervisor.h"
#include "media/Renderer.h"
#include "media/Wakeup.h"

namespace media {

namespace {
constexpr std::size_t kRingBlocks = 16;  // 65536 frames: 1.5 s at 44.1 kHz
// Blocks the decoder leaves free in steady playback, so that the first block
// after a seek finds room at once: the callback that drops the stale audio
// then plays the new audio, instead of a callback later.
constexpr std::size_t kSeekHeadroom = 2;
}  // namespace

struct Engine::Impl {
  explicit Impl(EngineOptions options);
  ~Impl();

  // UI thread.
  void open(const std::string& path);
  void unload();
  double duration() const;
  double position() const;
  void setPosition(double seconds);
  void setVolume(int volume);
  void requireFile() const;
  void run(bool running);
  void stop();
  std::string takeNotice();

  // UI thread: a new command with a fresh serial, seeking to `frame`.
  void command(std::int64_t frame, std::optional<std::unique_ptr<Mp3File>> replace = std::nullopt);

  // Decoder thread.
  struct DecoderState {
    std::unique_ptr<Mp3File> file;
    std::uint64_t generation = 0;
    std::int64_t length = 0;  // the file's length as the UI last heard it
    std::uint32_t serial = 0;
    std::int64_t frame = 0;
    std::int64_t reached = 0;  // the furthest frame decoded from this file
    bool atEnd = true;
    bool justSought = false;  // nothing decoded since the last seek
  };
  void decoderMain();
  bool takeCommands(DecoderState& state);
  bool decodeBlock(DecoderState& state);
  void setLength(const DecoderState& state);

  BlockRing ring_{kRingBlocks};
  Wakeup decoderWakeup_;
  Renderer renderer_{ring_, decoderWakeup_};
  OutputSupervisor output_;  // closes its output before the ring and renderer go

  // UI thread only.
  bool loaded_ = false;
  AudioFormat format_;
  std::uint32_t serial_ = 0;
  double base_ = 0.0;  // the position last written (or 0 after open and stop)
  int volume_ = 0;

  // Under commandMutex_.
  mutable std::mutex commandMutex_;
  struct Pending {
    bool quit = false;
    bool replace = false;
    std::unique_ptr<Mp3File> file;
    bool seek = false;
    std::uint32_t serial = 0;
    std::int64_t frame = 0;
  } pending_;
  std::uint64_t generation_ = 0;  // counts the files handed over
  std::int64_t length_ = 0;       // frames of the current file

  std::thread decoder_;
};

Engine::Impl::Impl(EngineOptions options)  // UI thread
    : output_(options, renderer_, decoderWakeup_) {
  decoder_ = std::thread([this] { decoderMain(); });
}

Engine::Impl::~Impl() {  // UI thread
  {
    std::lock_guard lock(commandMutex_);
    pending_.quit = true;
  }
  decoderWakeup_.post();
  decoder_.join();
}

// ---- UI thread ------------------------------------------------------------

void Engine::Impl::open(const std::string& path) {  // UI thread
  std::unique_ptr<Mp3File> file;
  try {
    file = Mp3File::open(path);
  } catch (const Error&) {
    unload();
    throw;
  }
  const AudioFormat format = file->format();
  output_.prepare(format);
  format_ = format;
  base_ = 0.0;
  loaded_ = true;
  command(0, std::move(file));
}

void Engine::Impl::unload() {  // UI thread
  output_.setRunning(false);
  loaded_ = false;
  base_ = 0.0;
  command(0, std::unique_ptr<Mp3File>());
}

void Engine::Impl::command(std::int64_t frame, std::optional<std::unique_ptr<Mp3File>> replace) {  // UI thread
  ++serial_;
  renderer_.follow(serial_);
  output_.discard();
  {
    std::lock_guard lock(commandMutex_);
    if (replace) {
      length_ = *replace ? (*replace)->length() : 0;
      ++generation_;
      pending_.replace = true;
      pending_.file = std::move(*replace);  // a file still pending is dropped unused
    }
    pending_.seek = true;
    pending_.serial = serial_;
    pending_.frame = frame;
  }
  decoderWakeup_.post();
}

double Engine::Impl::duration() const {  // UI thread
  if (!loaded_) return 0.0;
  std::lock_guard lock(commandMutex_);
  return static_cast<double>(length_) / format_.rate;
}

double Engine::Impl::position() const {  // UI thread
  if (!loaded_) return 0.0;
  const double end = duration();
  const Progress progress = output_.heard();
  if (progress.serial != (serial_ & Progress::kSerialMask)) return std::min(base_, end);
  if (progress.ended) return end;
  return std::min(base_ + static_cast<double>(progress.frames) / format_.rate, end);
}

void Engine::Impl::setPosition(double seconds) {  // UI thread
  if (!loaded_) return;
  const double end = duration();
  base_ = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, end);
  const auto frame = static_cast<std::int64_t>(std::llround(base_ * format_.rate));
  command(frame);
}

void Engine::Impl::setVolume(int volume) {  // UI thread
  volume_ = std::min(volume, 0);
  renderer_.setGain(volume_ == 0 ? 1.0f : static_cast<float>(std::pow(10.0, volume_ / 2000.0)));
  output_.gainChanged();
}

void Engine::Impl::requireFile() const {  // UI thread
  if (!loaded_) throw Error(ErrorCode::NoFile, "No file is loaded.");
}

void Engine::Impl::run(bool running) {  // UI thread
  requireFile();
  output_.setRunning(running);
}

void Engine::Impl::stop() {  // UI thread
  run(false);
  base_ = 0.0;
  command(0);
}

std::string Engine::Impl::takeNotice() {  // UI thread
  return output_.takeNotice();
}

// ---- decoder thread -------------------------------------------------------

void Engine::Impl::decoderMain() {  // decoder thread
  // Named so that top, perf and /proc/PID/task tell it from the UI thread.
  pthread_setname_np(pthread_self(), "mp3-decoder");
  DecoderState state;
  while (takeCommands(state)) {
    const auto reopenAt = output_.supervise();
    if (decodeBlock(state)) continue;
    if (reopenAt) {
      decoderWakeup_.waitUntil(*reopenAt);
    } else {
      decoderWakeup_.wait();
    }
  }
}

bool Engine::Impl::takeCommands(DecoderState& state) {  // decoder thread
  std::unique_ptr<Mp3File> previous;  // closed outside the lock
  bool seek = false;
  {
    std::lock_guard lock(commandMutex_);
    if (pending_.quit) return false;
    if (pending_.replace) {
      previous = std::move(state.file);
      state.file = std::move(pending_.file);
      state.generation = generation_;
      state.length = length_;
      state.reached = 0;
      pending_.replace = false;
    }
    if (pending_.seek) {
      seek = true;
      state.serial = pending_.serial;
      state.frame = pending_.frame;
      pending_.seek = false;
    }
  }
  if (seek) {
    state.atEnd = state.file == nullptr;
    state.justSought = true;
    if (state.file) state.frame = state.file->seek(std::min(state.frame, state.length));
  }
  return true;
}

bool Engine::Impl::decodeBlock(DecoderState& state) {  // decoder thread
  if (state.atEnd) return false;
  Block* block = ring_.writable(state.justSought ? 0 : kSeekHeadroom);
  if (block == nullptr) return false;
  bool end = false;
  const std::size_t got = state.file->read(block->samples, Block::kFrames, end);
  state.frame += static_cast<std::int64_t>(got);
  state.reached = std::max(state.reached, state.frame);
  // In a damaged stream libmpg123 may decode a little more than its scan
  // counted: that plays too, and the duration follows before it sounds.
  if (state.reached > state.length) {
    state.length = state.reached;
    setLength(state);
  }
  block->serial = state.serial;
  block->frames = static_cast<std::uint32_t>(got);
  block->last = end;
  if (end) {
    state.atEnd = true;
    // The data ended before the length the scan found: the file shrank under
    // us. What decoded is the duration now, never less than what was already
    // decoded before (and so played). An end right after a seek says only
    // that there is no data from there on, and reads that kept failing say
    // nothing of the length: both leave it, and the stream just ends.
    const bool dataEnded = !state.file->readFailed() && !(got == 0 && state.justSought);
    if (dataEnded && state.reached < state.length) {
      state.length = state.reached;
      setLength(state);
    }
  }
  state.justSought = false;
  ring_.publish();
  return true;
}

// The duration becomes what the decoder found.
void Engine::Impl::setLength(const DecoderState& state) {  // decoder thread
  std::lock_guard lock(commandMutex_);
  if (state.generation == generation_) length_ = state.length;
}

// ---- Engine ---------------------------------------------------------------

Engine::Engine(EngineOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}  // UI thread
Engine::~Engine() = default;                                                                  // UI thread

void Engine::open(const std::string& path) { impl_->open(path); }  // UI thread
double Engine::duration() const { return impl_->duration(); }      // UI thread
double Engine::position() const { return impl_->position(); }      // UI thread
void Engine::setPosition(double seconds) { impl_->setPosition(seconds); }  // UI thread
int Engine::volume() const { return impl_->volume_; }              // UI thread
void Engine::setVolume(int volume) { impl_->setVolume(volume); }   // UI thread
void Engine::play() { impl_->run(true); }                          // UI thread
void Engine::pause() { impl_->run(false); }                        // UI thread
void Engine::stop() { impl_->stop(); }                             // UI thread
std::string Engine::takeOutputNotice() { return impl_->takeNotice(); }  // UI thread

}  // namespace media
