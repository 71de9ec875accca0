// The output side of the engine.
//
// The UI thread opens, starts, stops and flushes the output; the decoder thread
// calls supervise() after every wake-up. A device's loss is reported on SDL's
// or libpulse's thread (or on the UI thread, when SDL's device does not open
// again at a start) as a token in lostToken_ and a post on the decoder's
// wake-up; supervise() then closes that device, lets the null output count
// the time, and tries the devices again after 0.25 s, then at doubling
// intervals; after the fifth failure it gives up and says so.
//
// What changes, but for the atomics, is under outputMutex_, which both
// threads take; the audio callback never does. Tokens tell outputs apart, so that a late
// report from a device already replaced is ignored.
#include "media/OutputSupervisor.h"

#include <cstdlib>
#include <utility>

#include "media/LockToken.h"
#include "media/NullOutput.h"
#include "media/PulseOutput.h"
#include "media/SdlOutput.h"

namespace media {

namespace {
constexpr auto kFirstReopenDelay = std::chrono::milliseconds(250);
constexpr int kReopenAttempts = 5;  // 250 ms doubling: gives up after about 8 s
}  // namespace

OutputSupervisor::OutputSupervisor(const EngineOptions& options, Renderer& renderer,
                                   Wakeup& decoderWakeup)  // UI thread
    : appName_(options.appName),
      tap_(options.tap),
      clock_(options.clock != nullptr ? *options.clock : steadyClock_),
      renderer_(renderer),
      decoderWakeup_(decoderWakeup),
      devices_(devicesFor(options.output)) {
  if (devices_ == Devices::Pulse || devices_ == Devices::PulseThenSdl) {
    // A stream made now, at the most common format, is there long before the
    // first play: a sink that was idle takes a second or two to come down to
    // the stream's latency, and would hold back the first sound that long.
    Lock lock(outputMutex_);
    outputFormat_ = {44100, 2};
    renderer_.setChannels(outputFormat_.channels);
    std::string error;  // a server that does not answer now is tried again at the first file
    tryPulse(error, lock);
  }
}

OutputSupervisor::~OutputSupervisor() {  // UI thread
  Lock lock(outputMutex_);
  closeOutput(lock);
}

OutputSupervisor::Devices OutputSupervisor::devicesFor(OutputChoice choice) {  // UI thread
  switch (choice) {
    case OutputChoice::Auto: {
      // Tests, and users who name a driver, get SDL with it.
      const char* driver = std::getenv("SDL_AUDIODRIVER");
      return driver != nullptr && *driver != '\0' ? Devices::Sdl : Devices::PulseThenSdl;
    }
    case OutputChoice::Pulse: return Devices::Pulse;
    case OutputChoice::Sdl: return Devices::Sdl;
    case OutputChoice::Null: return Devices::None;
  }
  return Devices::None;
}

// ---- UI thread ------------------------------------------------------------

void OutputSupervisor::prepare(AudioFormat format) {  // UI thread
  Lock lock(outputMutex_);
  setRunning(false, lock);
  prepare(format, lock);
}

void OutputSupervisor::setRunning(bool running) {  // UI thread
  Lock lock(outputMutex_);
  setRunning(running, lock);
}

void OutputSupervisor::discard() {  // UI thread
  Lock lock(outputMutex_);
  if (output_) output_->discard();
}

void OutputSupervisor::gainChanged() {  // UI thread
  Lock lock(outputMutex_);
  if (output_) output_->gainChanged();
}

Progress OutputSupervisor::heard() const {  // UI thread
  Lock lock(outputMutex_);
  return output_ ? output_->heard(renderer_) : renderer_.progress();
}

std::string OutputSupervisor::takeNotice() {  // UI thread
  Lock lock(outputMutex_);
  return std::exchange(notice_, {});
}

// ---- UI or decoder thread, output lock held ---------------------------------

void OutputSupervisor::setRunning(bool running, const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  running_ = running;
  if (output_) output_->setRunning(running);
}

// Called stopped. Keeps a device open at the right format; a new file tries
// the sound system afresh when no device is open.
void OutputSupervisor::prepare(AudioFormat format, const Lock& outputLock) {  // UI thread
  assertHolds(outputLock, outputMutex_);
  if (output_ && outputFormat_ == format && (onDevice_ || devices_ == Devices::None)) return;
  closeOutput(outputLock);  // the old output's callback stops before the channels change
  renderer_.setChannels(format.channels);
  outputFormat_ = format;
  if (devices_ != Devices::None) {
    std::string error;
    if (openDevice(error, outputLock)) return;
    tellOnce("No sound device could be opened (" + error + "). " + appName_ + " plays without sound.", outputLock);
  }
  useNullOutput(outputLock);
}

void OutputSupervisor::tellOnce(const std::string& text, const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  if (noticeGiven_) return;
  noticeGiven_ = true;
  notice_ = text;
}

void OutputSupervisor::closeOutput(const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  output_.reset();
  onDevice_ = false;
  liveToken_.store(0);
  sdlDevice_.store(0);
}

void OutputSupervisor::useNullOutput(const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  closeOutput(outputLock);
  output_ = std::make_unique<NullOutput>(outputFormat_, renderer_, clock_, tap_);
  setRunning(running_, outputLock);
}

void OutputSupervisor::useDevice(std::unique_ptr<Output> device, std::uint64_t token,
                                 const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  output_ = std::move(device);
  onDevice_ = true;
  liveToken_.store(token);
  reopenPending_ = false;
  reopenPendingHint_.store(false);
  setRunning(running_, outputLock);
}

bool OutputSupervisor::openDevice(std::string& error, const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  switch (devices_) {
    case Devices::None: return false;
    case Devices::Pulse: return tryPulse(error, outputLock);
    case Devices::Sdl: return trySdl(error, outputLock);
    case Devices::PulseThenSdl: {
      std::string pulseError;
      if (tryPulse(pulseError, outputLock) || trySdl(error, outputLock)) return true;
      error = pulseError + "; " + error;
      return false;
    }
  }
  return false;
}

bool OutputSupervisor::tryPulse(std::string& error, const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  // A new connection each time: one made before a server came up, or after
  // it went, never recovers.
  const std::uint64_t token = ++tokens_;
  auto pulse = PulseOutput::open(outputFormat_, renderer_, appName_, &OutputSupervisor::deviceLost, this, token, error);
  if (!pulse) return false;
  useDevice(std::move(pulse), token, outputLock);
  return true;
}

bool OutputSupervisor::trySdl(std::string& error, const Lock& outputLock) {  // UI or decoder thread
  assertHolds(outputLock, outputMutex_);
  // Without SDL_AUDIODRIVER, SDL would try PulseAudio again (and may start a
  // server): after our own PulseAudio attempt, only ALSA is left for it.
  SdlSetup setup{appName_, devices_ == Devices::PulseThenSdl ? "alsa" : nullptr, &OutputSupervisor::deviceRemoved,
                 this};
  const std::uint64_t token = ++tokens_;
  auto sdl = SdlOutput::open(outputFormat_, renderer_, std::move(setup), sdlDevice_, &OutputSupervisor::deviceLost,
                             this, token, error);
  if (!sdl) return false;
  useDevice(std::move(sdl), token, outputLock);
  return true;
}

// ---- decoder thread -------------------------------------------------------

std::optional<std::chrono::steady_clock::time_point> OutputSupervisor::supervise() {  // decoder thread
  const std::uint64_t lost = lostToken_.exchange(0);
  if (lost == 0 && !reopenPendingHint_.load()) return std::nullopt;
  Lock lock(outputMutex_);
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
      tellOnce("The sound device was lost and could not be opened again (" + reopenError_ + "). " + appName_ +
                   " plays on without sound.",
               lock);
      return std::nullopt;
    }
    reopenAt_ = now + kFirstReopenDelay * (1 << reopenFailures_);
  }
  return reopenAt_;
}

// ---- SDL's and libpulse's threads ------------------------------------------

void OutputSupervisor::deviceRemoved(SDL_AudioDeviceID which, void* self) {  // SDL's event-pushing thread
  auto* supervisor = static_cast<OutputSupervisor*>(self);
  if (which == 0 || which != supervisor->sdlDevice_.load()) return;  // some other device
  deviceLost(supervisor->liveToken_.load(), self);
}

// libpulse's thread, or the thread that starts an SDL output whose device does not open again.
void OutputSupervisor::deviceLost(std::uint64_t token, void* self) {
  auto* supervisor = static_cast<OutputSupervisor*>(self);
  if (token == 0) return;
  supervisor->lostToken_.store(token);
  supervisor->decoderWakeup_.post();
}

}  // namespace media
