// Through a private PulseAudio server with a null sink, recording what
// reaches the sink: sound starts and stops with play, pause and stop, what is
// queued is dropped at a seek and rewritten at a volume step, the position
// counts what was heard, and the server's loss and late start are survived.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <thread>

#include "media/Engine.h"
#include "pulse_server.h"
#include "reference_decoder.h"
#include "wait_for.h"

namespace media {
namespace {

using testing::fixture;
using testing::PulseServer;
using testing::SinkRecorder;

// Pieces of 10 ms. The output keeps about 400 ms queued, of which the null
// sink has passed on about half ahead of time: an output that let the queue
// play out would put 20 to 40 pieces where these allow 12 (a pause, stop or
// volume step) or 25 (a seek, with the file's last 50 ms).
constexpr std::size_t kPromptPieces = 25;

using testing::waitFor;

void pointAt(const PulseServer& server) {
  ::setenv("PULSE_SERVER", server.address().c_str(), 1);
  ::unsetenv("SDL_AUDIODRIVER");
}

class EngineOnPulse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.error();
    pointAt(server);
    sink = std::make_unique<SinkRecorder>(server.address());
    ASSERT_TRUE(sink->recording());
    engine = std::make_unique<Engine>();  // the default choice finds the server
  }

  // Plays the 3 s tone until the sink hears it.
  void playUntilHeard() {
    engine->open(fixture("cbr-44k-stereo.mp3"));
    const std::size_t at = sink->mark();
    engine->play();
    ASSERT_TRUE(sink->waitForSound(at));
  }

  PulseServer server;
  std::unique_ptr<SinkRecorder> sink;
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineOnPulse, SoundFollowsPlayPauseAndStopAndThePositionWhatWasHeard) {
  engine->open(fixture("cbr-44k-stereo.mp3"));
  EXPECT_TRUE(engine->takeOutputNotice().empty());
  std::size_t at = sink->mark();
  engine->play();
  EXPECT_LT(engine->position(), 0.2) << "what is queued has not been heard yet";
  ASSERT_TRUE(sink->waitForSound(at));
  ASSERT_TRUE(waitFor([&] { return engine->position() > 0.5; }));

  struct Step {
    const char* name;
    void (Engine::*call)();
  };
  for (const Step step : {Step{"pause", &Engine::pause}, Step{"stop", &Engine::stop}}) {
    SCOPED_TRACE(step.name);
    at = sink->mark();
    (engine.get()->*step.call)();
    const double held = engine->position();
    EXPECT_TRUE(sink->waitForSilence(at));
    EXPECT_LT(sink->soundSince(at), kPromptPieces / 2);
    EXPECT_EQ(engine->position(), held);
    at = sink->mark();
    engine->play();
    EXPECT_TRUE(sink->waitForSound(at));
  }

  // The end is where the sink heard the last of the file.
  ASSERT_TRUE(waitFor([&] { return engine->position() == engine->duration(); }));
  at = sink->mark();
  EXPECT_TRUE(sink->waitForSilence(at));
  EXPECT_LT(sink->soundSince(at), kPromptPieces / 2);
}

TEST_F(EngineOnPulse, ASeekDropsWhatWasQueued) {
  playUntilHeard();
  const std::size_t at = sink->mark();
  engine->setPosition(engine->duration() - 0.05);
  EXPECT_TRUE(sink->waitForSilence(at));
  EXPECT_LT(sink->soundSince(at), kPromptPieces);
  ASSERT_TRUE(waitFor([&] { return engine->position() == engine->duration(); }));
}

TEST_F(EngineOnPulse, AVolumeStepReachesWhatWasQueued) {
  playUntilHeard();
  const std::size_t loudFrom = sink->mark();
  ASSERT_TRUE(waitFor([&] { return sink->mark() > loudFrom + 20; }));
  const float loud = sink->medianSince(loudFrom);
  engine->setVolume(-2000);  // a tenth
  const std::size_t at = sink->mark();
  ASSERT_TRUE(waitFor([&] { return sink->mark() > at + 2 * kPromptPieces; }));
  const float quiet = sink->medianSince(at + kPromptPieces);
  EXPECT_NEAR(quiet, loud / 10, loud / 40);
  // Pieces still at the old level: what was on its way to the sink, not the
  // whole queue.
  EXPECT_LT(sink->countAbove(at, at + 2 * kPromptPieces, loud / 2), kPromptPieces / 2);
}

TEST_F(EngineOnPulse, ALostServerLeavesTheNullOutputCountingUntilOneAnswersAgain) {
  playUntilHeard();
  server.kill();
  const double atLoss = engine->position();
  ASSERT_TRUE(waitFor([&] { return engine->position() > atLoss + 0.3; })) << "the null output counts on";

  PulseServer again(server.dir());
  ASSERT_TRUE(again.running()) << again.error();
  SinkRecorder newSink(again.address());
  ASSERT_TRUE(newSink.recording());
  const std::size_t at = newSink.mark();
  engine->setPosition(0);
  EXPECT_TRUE(newSink.waitForSound(at));
  EXPECT_TRUE(engine->takeOutputNotice().empty());
}

TEST_F(EngineOnPulse, AServerGoneForGoodIsToldOnce) {
  playUntilHeard();
  server.kill();
  std::string notice;
  ASSERT_TRUE(waitFor([&] { return !(notice = engine->takeOutputNotice()).empty(); }));
  EXPECT_NE(notice.find("The sound device was lost and could not be opened again"), std::string::npos) << notice;
  EXPECT_EQ(engine->takeOutputNotice(), "");
}

// Started before any sound server: no sound, said once; a file opened once
// the server is up plays through it.
struct LateServerCase {
  const char* name;
  OutputChoice choice;
  const char* sdlDriver;  // SDL_AUDIODRIVER, or nullptr
};

void PrintTo(const LateServerCase& c, std::ostream* out) {
  *out << c.name << ", SDL_AUDIODRIVER " << (c.sdlDriver != nullptr ? c.sdlDriver : "unset");
}

class LateServer : public ::testing::TestWithParam<LateServerCase> {};

TEST_P(LateServer, TheNextFileFindsIt) {
  const LateServerCase c = GetParam();
  char pattern[] = "/tmp/pulse-late.XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  ::setenv("PULSE_SERVER", ("unix:" + dir + "/pulse/native").c_str(), 1);
  if (c.sdlDriver != nullptr) {
    ::setenv("SDL_AUDIODRIVER", c.sdlDriver, 1);
  } else {
    ::unsetenv("SDL_AUDIODRIVER");
  }
  Engine engine({.output = c.choice});
  engine.open(fixture("short-1.mp3"));
  const std::string notice = engine.takeOutputNotice();
  EXPECT_NE(notice.find("No sound device could be opened"), std::string::npos) << notice;

  PulseServer server(dir);
  ASSERT_TRUE(server.running()) << server.error();
  SinkRecorder sink(server.address());
  ASSERT_TRUE(sink.recording());
  engine.open(fixture("cbr-44k-stereo.mp3"));
  const std::size_t at = sink.mark();
  engine.play();
  EXPECT_TRUE(sink.waitForSound(at));
  EXPECT_EQ(engine.takeOutputNotice(), "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, LateServer,
                         ::testing::Values(LateServerCase{"DefaultChoice", OutputChoice::Auto, nullptr},
                                           LateServerCase{"SdlOnPulse", OutputChoice::Sdl, "pulseaudio"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace media
