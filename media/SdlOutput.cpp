#include "media/SdlOutput.h"

#include <utility>

namespace media {

SdlAudio::SdlAudio(const std::string& appName, const char* driver, RemovedHandler removed, void* context)
    : removed_(removed), context_(context) {
  if (driver != nullptr) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  } else {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  // Without this SDL takes over SIGINT and SIGTERM and the program stops ending on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, appName.c_str());
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, appName.c_str());
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, appName.c_str());
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "music");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  ready_ = true;
  SDL_AddEventWatch(&SdlAudio::watch, this);
}

SdlAudio::~SdlAudio() {
  if (ready_) {
    SDL_DelEventWatch(&SdlAudio::watch, this);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // SDL keeps its hints, event watch list and error text until SDL_Quit;
  // audio is started afresh after a failure, so let go of them when nothing
  // else uses SDL.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int SDLCALL SdlAudio::watch(void* self, SDL_Event* event) {  // SDL's event-pushing thread
  if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->removed_(event->adevice.which, audio->context_);
  }
  return 1;
}

SdlOutput::SdlOutput(AudioFormat format, Renderer& renderer, SdlSetup setup, std::atomic<SDL_AudioDeviceID>& device,
                     LostHandler lost, void* context, std::uint64_t token)
    : format_(format),
      renderer_(renderer),
      setup_(std::move(setup)),
      device_(device),
      lost_(lost),
      context_(context),
      token_(token) {}

std::unique_ptr<SdlOutput> SdlOutput::open(AudioFormat format, Renderer& renderer, SdlSetup setup,
                                           std::atomic<SDL_AudioDeviceID>& device, LostHandler lost, void* context,
                                           std::uint64_t token, std::string& error) {
  std::unique_ptr<SdlOutput> output(
      new SdlOutput(format, renderer, std::move(setup), device, lost, context, token));
  // Opened once to learn whether there is a device at all; closed again when
  // the engine says it is not running.
  if (!output->openDevice(error)) return nullptr;
  return output;
}

bool SdlOutput::openDevice(std::string& error) {
  audio_ = std::make_unique<SdlAudio>(setup_.appName, setup_.driver, setup_.removed, setup_.context);
  if (!audio_->ready()) {
    error = "SDL audio did not start: " + audio_->error();
    audio_.reset();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = format_.rate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(format_.channels);
  // About 20 ms per buffer: 1024 frames at 44.1 kHz, 256 at 8 kHz.
  Uint16 samples = 256;
  while (samples < 4096 && samples * 50 < format_.rate) samples *= 2;
  want.samples = samples;
  want.callback = &SdlOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts our format to the device's. The device
  // opens paused.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    audio_.reset();
    return false;
  }
  device_.store(id);
  return true;
}

void SdlOutput::closeDevice() {
  const SDL_AudioDeviceID id = device_.exchange(0);
  // Returns once SDL's thread for the device has ended.
  if (id != 0) SDL_CloseAudioDevice(id);
  audio_.reset();
}

SdlOutput::~SdlOutput() { closeDevice(); }

void SdlOutput::setRunning(bool running) {  // UI or decoder thread
  if (!running) {
    closeDevice();
    return;
  }
  std::string error;
  if (device_.load() == 0 && !openDevice(error)) {
    lost_(token_, context_);
    return;
  }
  SDL_PauseAudioDevice(device_.load(), 0);
}

void SDLCALL SdlOutput::callback(void* self, Uint8* stream, int bytes) {  // audio callback
  auto* output = static_cast<SdlOutput*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * static_cast<std::size_t>(output->format_.channels));
  output->renderer_.render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace media
