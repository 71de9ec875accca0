#pragma once

#include <SDL.h>

#include <atomic>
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

  SdlAudio(const std::string& appName, RemovedHandler removed, void* context);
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

// The default SDL device, opened at the stream's rate and channel count; SDL
// converts to whatever the device wants. The callback runs on SDL's thread.
class SdlOutput final : public Output {
 public:
  // nullptr and the reason in `error` when no device opens.
  static std::unique_ptr<SdlOutput> open(AudioFormat format, Renderer& renderer, std::string& error);
  ~SdlOutput() override;

  void setRunning(bool running) override;  // UI or decoder thread
  SDL_AudioDeviceID device() const { return device_; }
  AudioFormat format() const { return format_; }

 private:
  SdlOutput(AudioFormat format, Renderer& renderer);
  static void SDLCALL callback(void* self, Uint8* stream, int bytes);  // audio callback

  AudioFormat format_;
  Renderer& renderer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace media
