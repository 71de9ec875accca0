#pragma once

#include <memory>
#include <string>

#include "media/Clock.h"
#include "media/Error.h"
#include "media/Output.h"

namespace media {

// Where the sound goes. Every choice but Null falls back to the null output
// (and says so once) when no device opens.
enum class OutputChoice {
  Auto,   // SDL when SDL_AUDIODRIVER is set; else PulseAudio when a server answers; else SDL (ALSA)
  Pulse,  // a PulseAudio server (or PipeWire's) only
  Sdl,    // SDL's choice of driver, SDL_AUDIODRIVER if set
  Null,   // no device: audio is consumed at the clock's pace
};

struct EngineOptions {
  OutputChoice output = OutputChoice::Auto;
  Clock* clock = nullptr;                   // for the null output; nullptr = steady clock
  std::string appName = "Quillmere Mp3 player";
  SampleTap* tap = nullptr;                 // sees what the null output consumes (tests)
};

// The MP3 player component. Every call comes from the one UI thread and has
// taken effect when it returns; see Engine.cpp for the threads behind it.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Opens the file without playing it: afterwards the duration is exact and the
  // position 0. `path` is raw bytes. Throws Error(OpenFailed) naming the reason
  // (missing, unreadable, empty, not MPEG audio, a folder, a FIFO, a device);
  // after a refusal no file is loaded.
  void open(const std::string& path);

  // Seconds; 0 with no file. Counted frame by frame at open; it changes only
  // when the file proves otherwise while it plays: it shrinks to what decoded
  // when the data ends early (never below what already played), and grows
  // when a damaged stream decodes further than the count found.
  double duration() const;
  // Seconds of audio handed to the output; 0 with no file. Never above the
  // duration; at the end it stays at the duration until stop or a new position.
  double position() const;
  // Clamped to 0..duration and read back as written; playback goes on from
  // there. Ignored with no file.
  void setPosition(double seconds);

  // Hundredths of a decibel, starting at 0. The gain is 10^(volume/2000);
  // values above 0 are taken as 0, values below -5000 applied as given.
  int volume() const;
  void setVolume(int volume);

  // Throw Error(NoFile) with no file loaded. Play at the end of the file is
  // silent and leaves the position; stop returns the position to 0.
  void play();
  void pause();
  void stop();

  // Once: why there is no sound (no device could be opened, or it was lost
  // for good); empty afterwards and when all is well.
  std::string takeOutputNotice();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace media
