// Through real SDL, on its dummy driver (paced in real time): a short file
// plays to its end, also when the device is lost on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "media/Engine.h"
#include "reference_decoder.h"

namespace media {
namespace {

// Polls until `done` or a generous deadline; returns whether it was reached.
template <typename Condition>
bool waitFor(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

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

// Without a device the engine plays on the null output, on the clock it was
// given, and says once why there is no sound.
struct NoDeviceCase {
  const char* name;
  const char* driver;
  const char* diskFile;  // SDL_DISKAUDIOFILE, or nullptr
};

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
