#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "media/AudioFormat.h"
#include "media/Output.h"
#include "media/Renderer.h"

namespace media {

// SDL2's audio subsystem for one engine: hints set before SDL_InitSubSystem,
// and a watch that reports the removal of an output device.
class SdlAudio {
 public:
  // Calls `removed(which, context)` on SDL's thread when output device `which` goes.
  using RemovedHandler = void (*)(SDL_AudioDeviceID which, void* context);

  // `driver`: SDL's audio driver to use, or nullptr for SDL's own choice
  // (SDL_AUDIODRIVER, else its default order).
  SdlAudio(const std::string& appName, const char* driver, RemovedHandler removed, void* context);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

 private:
  static int SDLCALL watch(void* self, SDL_Event* event);  // SDL's event-pushing thread

  bool ready_ = false;
  std::string error_;
  RemovedHandler removed_;
  void* context_;
};

// How SDL's audio is started for an output.
struct SdlSetup {
  std::string appName;
  const char* driver = nullptr;  // as for SdlAudio
  SdlAudio::RemovedHandler removed = nullptr;
  void* context = nullptr;
};

// The default SDL device, at the stream's rate and channel count; SDL
// converts to whatever the device wants. The callback runs on SDL's thread.
// SDL streams silence from a paused device, and its ALSA driver polls for new
// devices ten times a second, so SDL's audio is started, and the device
// opened, only while running: stopped, nothing is awake. Each start begins
// afresh, so a sound server that came up since is found.
class SdlOutput final : public Output {
 public:
  // Calls `lost(token, context)` when the device does not open again at a start.
  using LostHandler = void (*)(std::uint64_t token, void* context);

  // nullptr and the reason in `error` when no device opens. `device` always
  // holds the id of the device open now, 0 for none.
  static std::unique_ptr<SdlOutput> open(AudioFormat format, Renderer& renderer, SdlSetup setup,
                                         std::atomic<SDL_AudioDeviceID>& device, LostHandler lost, void* context,
                                         std::uint64_t token, std::string& error);
  ~SdlOutput() override;

  void setRunning(bool running) override;  // UI or decoder thread

 private:
  SdlOutput(AudioFormat format, Renderer& renderer, SdlSetup setup, std::atomic<SDL_AudioDeviceID>& device,
            LostHandler lost, void* context, std::uint64_t token);
  bool openDevice(std::string& error);
  void closeDevice();
  static void SDLCALL callback(void* self, Uint8* stream, int bytes);  // audio callback

  AudioFormat format_;
  Renderer& renderer_;
  const SdlSetup setup_;
  std::unique_ptr<SdlAudio> audio_;  // while a device is open
  std::atomic<SDL_AudioDeviceID>& device_;
  const LostHandler lost_;
  void* const context_;
  const std::uint64_t token_;
};

}  // namespace media
