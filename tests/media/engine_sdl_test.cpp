// Through real SDL, on its dummy driver (paced in real time): a short file
// plays to its end, also when the device is lost on the way; the device is
// open only while playing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "media/Engine.h"
#include "reference_decoder.h"
#include "wait_for.h"

namespace media {
namespace {

using testing::waitFor;

TEST(EngineOnSdl, PlaysAShortFileToItsEndThroughALostDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  engine.open(testing::fixture("short-1.mp3"));
  EXPECT_TRUE(engine.takeOutputNotice().empty()) << "the dummy device should open";
  EXPECT_DOUBLE_EQ(engine.duration(), 1.5);
  engine.play();
  ASSERT_TRUE(waitFor([&] { return engine.position() > 0.3; }));

  // SDL's removal event for our device (ids of opened devices start at 2):
  // the engine closes it, counts on without it, and opens it again.
  for (SDL_AudioDeviceID id = 2; id < 10; ++id) {
    SDL_Event event{};
    event.type = SDL_AUDIODEVICEREMOVED;
    event.adevice.which = id;
    event.adevice.iscapture = 0;
    SDL_PushEvent(&event);
  }
  const double atLoss = engine.position();
  ASSERT_TRUE(waitFor([&] { return engine.position() > atLoss + 0.2; }));
  EXPECT_LT(engine.position(), engine.duration()) << "a lost device is not the end of the file";

  ASSERT_TRUE(waitFor([&] { return engine.position() == engine.duration(); }));
  EXPECT_DOUBLE_EQ(engine.position(), 1.5);
  EXPECT_TRUE(engine.takeOutputNotice().empty());
  engine.stop();
  EXPECT_EQ(engine.position(), 0.0);
}

// SDL streams silence from a paused device: while nothing plays, no device
// is open, so nothing is awake.
TEST(EngineOnSdl, OpensTheDeviceOnlyWhilePlaying) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  const auto devicesIn = [](SDL_AudioStatus status) {
    int n = 0;
    for (SDL_AudioDeviceID id = 1; id < 10; ++id) n += SDL_GetAudioDeviceStatus(id) == status ? 1 : 0;
    return n;
  };
  engine.open(testing::fixture("short-3.mp3"));
  EXPECT_TRUE(engine.takeOutputNotice().empty()) << "the dummy device should open";
  struct Step {
    const char* name;
    void (Engine::*call)();
    int playing;
  };
  for (const Step step : {Step{"loaded", nullptr, 0}, Step{"play", &Engine::play, 1}, Step{"pause", &Engine::pause, 0},
                          Step{"play again", &Engine::play, 1}, Step{"stop", &Engine::stop, 0}}) {
    SCOPED_TRACE(step.name);
    if (step.call != nullptr) (engine.*step.call)();
    EXPECT_EQ(devicesIn(SDL_AUDIO_PLAYING), step.playing);
    EXPECT_EQ(devicesIn(SDL_AUDIO_PAUSED), 0);
  }
}

// Without a device the engine plays on the null output, on the clock it was
// given, and says once why there is no sound.
struct NoDeviceCase {
  const char* name;
  const char* driver;
  const char* diskFile;  // SDL_DISKAUDIOFILE, or nullptr
};

void PrintTo(const NoDeviceCase& c, std::ostream* out) {
  *out << c.name << ", SDL_AUDIODRIVER " << c.driver << ", SDL_DISKAUDIOFILE "
       << (c.diskFile != nullptr ? c.diskFile : "unset");
}

class EngineWithoutDevice : public ::testing::TestWithParam<NoDeviceCase> {
 protected:
  ~EngineWithoutDevice() override { ::unsetenv("SDL_DISKAUDIOFILE"); }
};

TEST_P(EngineWithoutDevice, FallsBackToTheNullOutputAndSaysSoOnce) {
  const NoDeviceCase c = GetParam();
  ::setenv("SDL_AUDIODRIVER", c.driver, 1);
  if (c.diskFile != nullptr) ::setenv("SDL_DISKAUDIOFILE", c.diskFile, 1);
  ManualClock clock;
  Engine engine({.output = OutputChoice::Sdl, .clock = &clock});
  engine.open(testing::fixture("short-2.mp3"));
  const std::string notice = engine.takeOutputNotice();
  EXPECT_NE(notice.find("No sound device could be opened"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Quillmere Mp3 player"), std::string::npos) << notice;
  EXPECT_EQ(engine.takeOutputNotice(), "");
  engine.play();
  clock.advance(testing::seconds(1));
  EXPECT_DOUBLE_EQ(engine.position(), 1.0);
  clock.advance(testing::seconds(2));
  EXPECT_DOUBLE_EQ(engine.position(), 2.2);
  engine.open(testing::fixture("short-1.mp3"));  // tries the device again, says nothing new
  EXPECT_EQ(engine.takeOutputNotice(), "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, EngineWithoutDevice,
                         ::testing::Values(NoDeviceCase{"UnknownDriver", "nosuchdriver", nullptr},
                                           NoDeviceCase{"DeviceThatCannotOpen", "disk", "/nonexistent/dir/out.raw"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace media
