// The engine: a facade on the UI thread over a decoder thread and an output.
//
// Threads
// - UI thread: every public call of Engine. open() opens and measures the file
//   itself (Mp3File::open scans every frame, which also gives the seek index),
//   then hands it to the decoder thread; pause, play and stop switch the
//   output synchronously; a seek is recorded at once (reads give the new
//   position) and carried out by the decoder thread.
// - Decoder thread (decoderMain): takes the UI's commands, decodes blocks of
//   float samples into the ring, corrects the duration where the data ends
//   early (a file truncated while it plays) or decodes longer than the scan
//   counted (a damaged stream), and looks after the output: when the device
//   is lost (SDL reports it removed, or the PulseAudio server goes away) it
//   closes it, lets the null output take over and opens a device again with
//   backoff.
// - Audio callback: libpulse's mainloop thread (PulseOutput), SDL's thread
//   (SdlOutput), the null output's own thread on a real-time clock, or the
//   thread calling ManualClock::advance. It runs only
//   Renderer: copies from the ring, applies the gain, pads with silence and
//   counts frames; no allocation, lock, I/O or logging.
//
// What crosses
// - UI -> decoder: `pending_` (a new file, a seek target with its serial, quit)
//   under commandMutex_, then a post on decoderWakeup_.
// - decoder -> callback: the SPSC BlockRing; each block carries the serial of
//   the command it belongs to, and the renderer drops blocks of older serials
//   unplayed, so audio queued before a seek, stop or open never sounds.
// - callback -> UI: Renderer's packed progress atomic (serial, frames, ended),
//   less what the output still holds unheard (Output::heard);
//   callback -> decoder: a post on decoderWakeup_ once half the ring is free.
// - The output object itself: outputMutex_, taken by the UI thread and by the
//   decoder thread when the device is lost; the device's loss comes from SDL's
//   or libpulse's thread as a token in lostToken_. Lock order: outputMutex_, then
//   commandMutex_; the callback takes neither.
#include "media/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "media/BlockRing.h"
#include "media/Mp3File.h"
#include "media/NullOutput.h"
#include "media/PulseOutput.h"
#include "media/Renderer.h"
#include "media/SdlOutput.h"
#include "media/Wakeup.h"

namespace media {

namespace {
constexpr std::size_t kRingBlocks = 16;  // 65536 frames: 1.5 s at 44.1 kHz
// Blocks the decoder leaves free in steady playback, so that the first block
// after a seek finds room at once: the callback that drops the stale audio
// then plays the new audio, instead of a callback later.
constexpr std::size_t kSeekHeadroom = 2;
constexpr auto kFirstReopenDelay = std::chrono::milliseconds(250);
constexpr int kReopenAttempts = 5;  // 250 ms doubling: gives up after about 8 s
}  // namespace

struct Engine::Impl {
  explicit Impl(EngineOptions opts);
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

  // UI thread: the output drops what it holds of earlier commands.
  void discardQueued();
  // UI thread: what has been heard of the current command.
  Progress heard() const;

  // UI or decoder thread, with the output lock held.
  void setRunning(bool running, const std::unique_lock<std::mutex>& outputLock);
  void prepareOutput(AudioFormat format, const std::unique_lock<std::mutex>& outputLock);
  void closeOutput(const std::unique_lock<std::mutex>& outputLock);
  void useNullOutput(const std::unique_lock<std::mutex>& outputLock);
  // With no output open: the device output as chosen, or false and why not.
  bool openDevice(std::string& error, const std::unique_lock<std::mutex>& outputLock);
  bool tryPulse(std::string& error, const std::unique_lock<std::mutex>& outputLock);
  bool trySdl(std::string& error, const std::unique_lock<std::mutex>& outputLock);
  void useDevice(std::unique_ptr<Output> device, std::uint64_t token, const std::unique_lock<std::mutex>& outputLock);
  void tellOnce(const std::string& text, const std::unique_lock<std::mutex>& outputLock);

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
  std::optional<std::chrono::steady_clock::time_point> superviseOutput();

  // SDL's thread.
  static void deviceRemoved(SDL_AudioDeviceID which, void* self);
  // libpulse's thread, or the UI thread when SDL's device does not open again.
  static void deviceLost(std::uint64_t token, void* self);

  // The device outputs the engine tries, in order.
  enum class Devices { None, Pulse, Sdl, PulseThenSdl };

  EngineOptions options_;
  SteadyClock steadyClock_;
  Clock& clock_;
  BlockRing ring_{kRingBlocks};
  Wakeup decoderWakeup_;
  Renderer renderer_{ring_, decoderWakeup_};
  Devices devices_ = Devices::None;

  // UI thread only.
  bool loaded_ = false;
  AudioFormat format_;
  std::uint32_t serial_ = 0;
  double base_ = 0.0;  // the position last written (or 0 after open and stop)
  int volume_ = 0;

  // Under outputMutex_.
  mutable std::mutex outputMutex_;
  std::unique_ptr<Output> output_;
  bool onDevice_ = false;          // output_ is a device, not the null output
  std::uint64_t tokens_ = 0;       // counts the device outputs opened
  AudioFormat outputFormat_;
  bool running_ = false;
  std::string notice_;
  bool noticeGiven_ = false;
  bool reopenPending_ = false;
  int reopenFailures_ = 0;
  std::chrono::steady_clock::time_point reopenAt_;
  std::string reopenError_;

  std::atomic<std::uint64_t> liveToken_{0};  // the device output's token, 0 for none
  std::atomic<std::uint64_t> lostToken_{0};  // a device output that was lost
  std::atomic<SDL_AudioDeviceID> sdlDevice_{0};  // the open SDL device, 0 for none
  std::atomic<bool> reopenPendingHint_{false};  // reopenPending_ without the lock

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

Engine::Impl::Impl(EngineOptions opts)  // UI thread
    : options_(std::move(opts)), clock_(options_.clock != nullptr ? *options_.clock : steadyClock_) {
  switch (options_.output) {
    case OutputChoice::Auto: {
      // Tests, and users who name a driver, get SDL with it.
      const char* driver = std::getenv("SDL_AUDIODRIVER");
      devices_ = driver != nullptr && *driver != '\0' ? Devices::Sdl : Devices::PulseThenSdl;
      break;
    }
    case OutputChoice::Pulse: devices_ = Devices::Pulse; break;
    case OutputChoice::Sdl: devices_ = Devices::Sdl; break;
    case OutputChoice::Null: devices_ = Devices::None; break;
  }
  if (devices_ == Devices::Pulse || devices_ == Devices::PulseThenSdl) {
    // A stream made now, at the most common format, is there long before the
    // first play: a sink that was idle takes a second or two to come down to
    // the stream's latency, and would hold back the first sound that long.
    std::unique_lock lock(outputMutex_);
    outputFormat_ = {44100, 2};
    renderer_.setChannels(outputFormat_.channels);
    std::string error;  // a server that does not answer now is tried again at the first file
    tryPulse(error, lock);
  }
  decoder_ = std::thread([this] { decoderMain(); });
}

Engine::Impl::~Impl() {  // UI thread
  {
    std::lock_guard lock(commandMutex_);
    pending_.quit = true;
  }
  decoderWakeup_.post();
  decoder_.join();
  {
    std::unique_lock lock(outputMutex_);
    closeOutput(lock);
  }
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
  {
    std::unique_lock lock(outputMutex_);
    setRunning(false, lock);
    prepareOutput(format, lock);
  }
  format_ = format;
  base_ = 0.0;
  loaded_ = true;
  command(0, std::move(file));
}

void Engine::Impl::unload() {  // UI thread
  {
    std::unique_lock lock(outputMutex_);
    setRunning(false, lock);
  }
  loaded_ = false;
  base_ = 0.0;
  command(0, std::unique_ptr<Mp3File>());
}

void Engine::Impl::command(std::int64_t frame, std::optional<std::unique_ptr<Mp3File>> replace) {  // UI thread
  ++serial_;
  renderer_.follow(serial_);
  discardQueued();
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
  const Progress progress = heard();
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
  std::unique_lock lock(outputMutex_);
  if (output_) output_->gainChanged();
}

void Engine::Impl::discardQueued() {  // UI thread
  std::unique_lock lock(outputMutex_);
  if (output_) output_->discard();
}

Progress Engine::Impl::heard() const {  // UI thread
  std::unique_lock lock(outputMutex_);
  return output_ ? output_->heard(renderer_) : renderer_.progress();
}

void Engine::Impl::requireFile() const {  // UI thread
  if (!loaded_) throw Error(ErrorCode::NoFile, "No file is loaded.");
}

void Engine::Impl::run(bool running) {  // UI thread
  requireFile();
  std::unique_lock lock(outputMutex_);
  setRunning(running, lock);
}

void Engine::Impl::stop() {  // UI thread
  run(false);
  base_ = 0.0;
  command(0);
}

std::string Engine::Impl::takeNotice() {  // UI thread
  std::lock_guard lock(outputMutex_);
  return std::exchange(notice_, {});
}

// ---- UI or decoder thread, output lock held ---------------------------------

void Engine::Impl::setRunning(bool running, const std::unique_lock<std::mutex>&) {
  running_ = running;
  if (output_) output_->setRunning(running);
}

void Engine::Impl::tellOnce(const std::string& text, const std::unique_lock<std::mutex>&) {
  if (noticeGiven_) return;
  noticeGiven_ = true;
  notice_ = text;
}

void Engine::Impl::closeOutput(const std::unique_lock<std::mutex>&) {
  output_.reset();
  onDevice_ = false;
  liveToken_.store(0);
  sdlDevice_.store(0);
}

void Engine::Impl::useNullOutput(const std::unique_lock<std::mutex>& lock) {
  closeOutput(lock);
  output_ = std::make_unique<NullOutput>(outputFormat_, renderer_, clock_, options_.tap);
  setRunning(running_, lock);
}

void Engine::Impl::useDevice(std::unique_ptr<Output> device, std::uint64_t token,
                             const std::unique_lock<std::mutex>& lock) {
  output_ = std::move(device);
  onDevice_ = true;
  liveToken_.store(token);
  reopenPending_ = false;
  reopenPendingHint_.store(false);
  setRunning(running_, lock);
}

bool Engine::Impl::openDevice(std::string& error, const std::unique_lock<std::mutex>& lock) {
  switch (devices_) {
    case Devices::None: return false;
    case Devices::Pulse: return tryPulse(error, lock);
    case Devices::Sdl: return trySdl(error, lock);
    case Devices::PulseThenSdl: {
      std::string pulseError;
      if (tryPulse(pulseError, lock) || trySdl(error, lock)) return true;
      error = pulseError + "; " + error;
      return false;
    }
  }
  return false;
}

bool Engine::Impl::tryPulse(std::string& error, const std::unique_lock<std::mutex>& lock) {
  // A new connection each time: one made before a server came up, or after
  // it went, never recovers.
  const std::uint64_t token = ++tokens_;
  auto pulse = PulseOutput::open(outputFormat_, renderer_, options_.appName, &Impl::deviceLost, this, token, error);
  if (!pulse) return false;
  useDevice(std::move(pulse), token, lock);
  return true;
}

bool Engine::Impl::trySdl(std::string& error, const std::unique_lock<std::mutex>& lock) {
  // Without SDL_AUDIODRIVER, SDL would try PulseAudio again (and may start a
  // server): after our own PulseAudio attempt, only ALSA is left for it.
  SdlSetup setup{options_.appName, devices_ == Devices::PulseThenSdl ? "alsa" : nullptr, &Impl::deviceRemoved, this};
  const std::uint64_t token = ++tokens_;
  auto sdl = SdlOutput::open(outputFormat_, renderer_, std::move(setup), sdlDevice_, &Impl::deviceLost, this, token,
                             error);
  if (!sdl) return false;
  useDevice(std::move(sdl), token, lock);
  return true;
}

// Called stopped. Keeps a device open at the right format; a new file tries
// the sound system afresh when no device is open.
void Engine::Impl::prepareOutput(AudioFormat format, const std::unique_lock<std::mutex>& lock) {
  if (output_ && outputFormat_ == format && (onDevice_ || devices_ == Devices::None)) return;
  closeOutput(lock);  // the old output's callback stops before the channels change
  renderer_.setChannels(format.channels);
  outputFormat_ = format;
  if (devices_ != Devices::None) {
    std::string error;
    if (openDevice(error, lock)) return;
    tellOnce("No sound device could be opened (" + error + "). " + options_.appName + " plays without sound.", lock);
  }
  useNullOutput(lock);
}

// ---- decoder thread -------------------------------------------------------

void Engine::Impl::decoderMain() {  // decoder thread
  DecoderState state;
  while (takeCommands(state)) {
    const auto reopenAt = superviseOutput();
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

// Returns when the next reopen attempt is due, if one is.
std::optional<std::chrono::steady_clock::time_point> Engine::Impl::superviseOutput() {  // decoder thread
  const std::uint64_t lost = lostToken_.exchange(0);
  if (lost == 0 && !reopenPendingHint_.load()) return std::nullopt;
  std::unique_lock lock(outputMutex_);
  const auto now = std::chrono::steady_clock::now();
  if (lost != 0 && onDevice_ && liveToken_.load() == lost) {
    // The callback may still be running on a dead device: close it, and let
    // the null output count the time until a device opens again.
    useNullOutput(lock);
    reopenPending_ = true;
    reopenPendingHint_.store(true);
    reopenFailures_ = 0;
    reopenAt_ = now + kFirstReopenDelay;
  }
  if (!reopenPending_) return std::nullopt;
  if (now >= reopenAt_) {
    closeOutput(lock);  // one consumer of the ring at a time
    if (openDevice(reopenError_, lock)) return std::nullopt;
    useNullOutput(lock);
    if (++reopenFailures_ >= kReopenAttempts) {
      reopenPending_ = false;
      reopenPendingHint_.store(false);
      tellOnce("The sound device was lost and could not be opened again (" + reopenError_ + "). " +
                   options_.appName + " plays on without sound.",
               lock);
      return std::nullopt;
    }
    reopenAt_ = now + kFirstReopenDelay * (1 << reopenFailures_);
  }
  return reopenAt_;
}

// ---- SDL's and libpulse's threads ------------------------------------------

void Engine::Impl::deviceRemoved(SDL_AudioDeviceID which, void* self) {  // SDL's event-pushing thread
  auto* impl = static_cast<Impl*>(self);
  if (which == 0 || which != impl->sdlDevice_.load()) return;  // some other device
  deviceLost(impl->liveToken_.load(), self);
}

void Engine::Impl::deviceLost(std::uint64_t token, void* self) {  // libpulse's or SDL's thread
  auto* impl = static_cast<Impl*>(self);
  if (token == 0) return;
  impl->lostToken_.store(token);
  impl->decoderWakeup_.post();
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
