#pragma once

#include "MediaComponent.h"

namespace media {
class Engine;
}

namespace player {

// Mp1 on the real engine: the one place where the engine's errors become the
// window's numbered runtime errors.
class EngineComponent final : public MediaComponent {
 public:
  explicit EngineComponent(media::Engine& engine) : engine_(engine) {}

  void setFileName(const std::string& path) override;
  double Duration() override;
  double CurrentPosition() override;
  void setCurrentPosition(double seconds) override;
  int Volume() override;
  void setVolume(int volume) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  std::string takeOutputNotice() override;

 private:
  media::Engine& engine_;
};

}  // namespace player
