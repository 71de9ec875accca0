#pragma once

#include <string>

namespace player {

// The invisible media component Mp1, as the player window's handlers use it.
// Every call is synchronous on the UI thread. Failures are forms::RuntimeError:
// play, pause and stop fail with kUnspecifiedFailure while no file is loaded; a
// file that cannot be opened fails with kOpenRefused.
class MediaComponent {
 public:
  virtual ~MediaComponent() = default;

  // Opens the file at once without playing it; Duration() then gives its length.
  // The path is raw bytes, as the file system names it.
  virtual void setFileName(const std::string& path) = 0;
  // Seconds; 0 while no file is loaded.
  virtual double Duration() = 0;
  virtual double CurrentPosition() = 0;
  virtual void setCurrentPosition(double seconds) = 0;
  // Hundredths of a decibel: -5000 (quietest) to 0 (loudest).
  virtual int Volume() = 0;
  virtual void setVolume(int volume) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;

  // A notice about the sound output that the window should show once (for
  // example that no sound device could be opened); empty when there is none.
  virtual std::string takeOutputNotice() { return {}; }
};

// The component's error numbers. Play, pause or stop without a file: the
// unspecified failure (0x80004005, E_FAIL), which the transport handlers trap.
inline constexpr int kUnspecifiedFailure = -2147467259;
// A file the component refuses to open: an interface-defined failure (0x80040200)
// of our own, distinct from the numbers the handlers trap.
inline constexpr int kOpenRefused = -2147220992;

// A component with nothing loaded and nothing to load: position and duration 0,
// play, pause and stop fail as without a file, every open is refused.
class NoFileComponent final : public MediaComponent {
 public:
  void setFileName(const std::string& path) override;
  double Duration() override { return 0.0; }
  double CurrentPosition() override { return 0.0; }
  void setCurrentPosition(double) override {}
  int Volume() override { return volume_; }
  void setVolume(int volume) override { volume_ = volume; }
  void Play() override;
  void Pause() override;
  void Stop() override;

 private:
  int volume_ = 0;
};

}  // namespace player
