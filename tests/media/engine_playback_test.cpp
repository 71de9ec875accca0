// Playback on the null output with a hand-driven clock: position, pause,
// stop, end of file, seeking, gain and the no-file state.
#include <gtest/gtest.h>

#include <cmath>

#include "media/Engine.h"
#include "reference_decoder.h"

namespace media {
namespace {

using testing::decode;
using testing::fixture;
using testing::RecordingTap;
using testing::seconds;

class Playback : public ::testing::Test {
 protected:
  ManualClock clock;
  RecordingTap tap;
  // The members are built in the order they are declared, so clock and tap already exist when the
  // engine is given their addresses; moving engine above them would hand it pointers to objects
  // not yet built.
  Engine engine{{.output = OutputChoice::Null, .clock = &clock, .tap = &tap}};
};

TEST_F(Playback, OpenLoadsWithoutPlaying) {
  engine.open(fixture("cbr-44k-stereo.mp3"));
  clock.advance(seconds(1));
  // A second passes on the clock and the position stays at zero, because open only loads the file
  // and nothing plays until play.
  EXPECT_EQ(engine.position(), 0.0);
  EXPECT_TRUE(tap.samples.empty());
  EXPECT_TRUE(engine.takeOutputNotice().empty());  // the null output was chosen, not fallen back to
}

TEST_F(Playback, PositionGrowsWithPlayPausesAndResumesAtTheSameSample) {
  engine.open(fixture("cbr-44k-stereo.mp3"));
  engine.play();
  clock.advance(seconds(0.5));
  // While playing, the position follows the manual clock exactly, so half a second on the clock
  // reads back as 0.5.
  EXPECT_DOUBLE_EQ(engine.position(), 0.5);
  clock.advance(seconds(0.25));
  EXPECT_DOUBLE_EQ(engine.position(), 0.75);

  engine.pause();
  clock.advance(seconds(1));
  EXPECT_DOUBLE_EQ(engine.position(), 0.75);

  engine.play();
  clock.advance(seconds(0.25));
  EXPECT_DOUBLE_EQ(engine.position(), 1.0);

  // What was handed out is exactly the straight decode: nothing lost or
  // repeated across the pause.
  const auto reference = decode(fixture("cbr-44k-stereo.mp3"), 0, 44100);
  // In all 0.5 + 0.25 + 0.25 = 1.0 s was played, which is 44100 frames at 44.1 kHz. The sizes are
  // checked first so that the element-wise comparison covers the same span.
  ASSERT_EQ(tap.samples.size(), reference.samples.size());
  EXPECT_EQ(tap.samples, reference.samples);
}

TEST_F(Playback, StopReturnsToTheStart) {
  engine.open(fixture("cbr-44k-stereo.mp3"));
  engine.play();
  clock.advance(seconds(1.2));
  engine.stop();
  EXPECT_EQ(engine.position(), 0.0);
  clock.advance(seconds(1));
  EXPECT_EQ(engine.position(), 0.0);
  engine.play();
  clock.advance(seconds(0.1));
  EXPECT_DOUBLE_EQ(engine.position(), 0.1);
  // Play after stop starts again at the first sample.
  const auto start = decode(fixture("cbr-44k-stereo.mp3"), 0, 4410);
  // The tap still holds the 1.2 s played before stop, so only its last 4410 frames (0.1 s) are
  // compared against the start of the file.
  const std::size_t from = tap.samples.size() - start.samples.size();
  EXPECT_TRUE(std::equal(start.samples.begin(), start.samples.end(), tap.samples.begin() + static_cast<std::ptrdiff_t>(from)));
}

TEST_F(Playback, StaysAtTheEndUntilStopOrANewPosition) {
  engine.open(fixture("short-1.mp3"));
  engine.play();
  clock.advance(seconds(5));
  // Five seconds on the clock against a 1.5 s file: the position stops at the duration instead of
  // running past it.
  EXPECT_EQ(engine.position(), engine.duration());
  EXPECT_DOUBLE_EQ(engine.duration(), 1.5);
  // Play after the end: silence, and the position stays.
  const std::size_t before = tap.samples.size();
  engine.play();
  clock.advance(seconds(1));
  EXPECT_EQ(engine.position(), engine.duration());
  // Whatever the tap recorded after the end is silent: its peak over that range is exactly zero.
  EXPECT_EQ(testing::peak(tap.samples, before, tap.samples.size()), 0.0f);
  // A new position plays again.
  engine.setPosition(1.0);
  EXPECT_EQ(engine.position(), 1.0);
  clock.advance(seconds(0.25));
  EXPECT_DOUBLE_EQ(engine.position(), 1.25);
  engine.stop();
  EXPECT_EQ(engine.position(), 0.0);
}

TEST_F(Playback, OpeningAnotherFileStopsAndStartsOver) {
  engine.open(fixture("short-1.mp3"));
  engine.play();
  clock.advance(seconds(0.5));
  // A second open while the first file is playing resets the position and leaves the engine loaded
  // but not playing.
  engine.open(fixture("short-3.mp3"));
  EXPECT_EQ(engine.position(), 0.0);
  EXPECT_DOUBLE_EQ(engine.duration(), 3.1);
  clock.advance(seconds(1));
  EXPECT_EQ(engine.position(), 0.0);  // nothing plays until play
  engine.play();
  clock.advance(seconds(3.5));
  // 3.5 s on the clock against a 3.1 s file stops the position at the duration.
  EXPECT_DOUBLE_EQ(engine.position(), 3.1);
}

TEST_F(Playback, AFileOfAnotherFormatPlaysAsItsOwnStraightDecode) {
  engine.open(fixture("mono-22k.mp3"));
  engine.play();
  clock.advance(seconds(0.5));
  EXPECT_DOUBLE_EQ(engine.position(), 0.5);
  const std::size_t before = tap.samples.size();
  // 0.5 s of a 22050 Hz mono file is 11025 frames of one channel each, so 11025 samples.
  EXPECT_EQ(before, 11025u);  // mono
  engine.open(fixture("cbr-44k-stereo.mp3"));
  engine.play();
  clock.advance(seconds(0.5));
  EXPECT_DOUBLE_EQ(engine.position(), 0.5);
  // 0.5 s of the 44.1 kHz stereo file is 22050 frames, or 44100 samples. The comparison starts at
  // before so that the mono samples recorded earlier are left out.
  const auto reference = decode(fixture("cbr-44k-stereo.mp3"), 0, 22050);
  ASSERT_EQ(tap.samples.size() - before, reference.samples.size());
  EXPECT_TRUE(std::equal(reference.samples.begin(), reference.samples.end(),
                         tap.samples.begin() + static_cast<std::ptrdiff_t>(before)));
}

// ---- seeking --------------------------------------------------------------------

TEST_F(Playback, AWrittenPositionIsReadBackAsWrittenAndClamped) {
  engine.open(fixture("cbr-44k-stereo.mp3"));
  const double end = engine.duration();
  // Negative values and NaN read back as 0, while values past the end and infinity read back as
  // the duration. Values inside the range come back exactly.
  const struct {
    double written, read;
  } cases[] = {{1.234567, 1.234567}, {0.0, 0.0}, {-5.0, 0.0}, {end + 5, end}, {end, end}, {NAN, 0.0}, {INFINITY, end}};
  for (const auto& c : cases) {
    engine.setPosition(c.written);
    EXPECT_EQ(engine.position(), c.read) << "written " << c.written;
  }
  // The position is set while the engine is paused, and play then continues from 2.0, not from
  // where it stood before.
  engine.setPosition(2.0);
  clock.advance(seconds(1));  // paused: it holds
  EXPECT_EQ(engine.position(), 2.0);
  engine.play();
  clock.advance(seconds(0.5));
  EXPECT_DOUBLE_EQ(engine.position(), 2.5);
}

// One seek scenario. The engine plays for from seconds, jumps to to, and its output must match a
// straight decode within tolerance.
struct SeekCase {
  const char* file;
  double from;        // seconds played before the seek (0: seek before play)
  double to;          // the written position
  float tolerance;    // per sample; MPEG-2 and 2.5 seeks may differ by 1 LSB of 16 bits
};

// gtest looks up this overload so that a failing case prints its file and times instead of raw
// bytes.
void PrintTo(const SeekCase& c, std::ostream* out) {
  *out << c.file << " from " << c.from << " s to " << c.to << " s, within " << c.tolerance;
}

class Seek : public Playback, public ::testing::WithParamInterface<SeekCase> {};

// The samples after a seek are a straight decode from that offset, and none of
// the audio queued before it is ever heard.
TEST_P(Seek, PlaysAStraightDecodeFromTheNewOffset) {
  const SeekCase c = GetParam();
  engine.open(fixture(c.file));
  const auto whole = decode(fixture(c.file));
  engine.play();
  // With from at 0 the clock has not moved, so the seek happens before any audio has been handed
  // out.
  if (c.from > 0) clock.advance(seconds(c.from));
  const std::size_t before = tap.samples.size();
  engine.setPosition(c.to);
  EXPECT_EQ(engine.position(), c.to);
  clock.advance(seconds(0.5));
  EXPECT_NEAR(engine.position(), c.to + 0.5, 1e-9);

  // For a 44.1 kHz file and to = 1.7, the offset is llround(74970.0) = 74970 frames. Rounding
  // instead of truncating keeps a product such as 74969.9999 from landing one frame early. The 0.5
  // s window is 22050 frames here and 11025 for a 22.05 kHz file.
  const auto offset = static_cast<std::int64_t>(std::llround(c.to * whole.rate));
  const auto frames = static_cast<std::int64_t>(0.5 * whole.rate);
  const auto expected = decode(fixture(c.file), offset, frames);
  // Only samples recorded after the seek count, and there must be exactly frames times channels of
  // them.
  ASSERT_EQ(static_cast<std::int64_t>(tap.samples.size() - before), frames * whole.channels);
  float worst = 0.0f;
  for (std::size_t i = 0; i < expected.samples.size(); ++i)
    worst = std::max(worst, std::fabs(tap.samples[before + i] - expected.samples[i]));
  EXPECT_LE(worst, c.tolerance);
}

// One step of a 16-bit sample scaled to the range -1 to 1, that is 1/32768.
constexpr float kOneLsb = 1.0f / 32768.0f;

// The first six cases must match bit for bit. The mono-22k and mpeg25-8k cases may differ by one
// 16-bit step.
INSTANTIATE_TEST_SUITE_P(Files, Seek,
                         ::testing::Values(SeekCase{"cbr-44k-stereo.mp3", 0.0, 1.7, 0.0f},
                                           SeekCase{"cbr-44k-stereo.mp3", 1.0, 0.3, 0.0f},
                                           SeekCase{"cbr-44k-stereo.mp3", 0.2, 2.0, 0.0f},
                                           SeekCase{"vbr-xing.mp3", 0.5, 1.9, 0.0f},
                                           SeekCase{"vbr-noxing.mp3", 0.5, 1.1, 0.0f},
                                           SeekCase{"id3-large.mp3", 0.1, 1.2, 0.0f},
                                           SeekCase{"mono-22k.mp3", 0.5, 1.6, kOneLsb},
                                           SeekCase{"mpeg25-8k.mp3", 0.5, 2.1, kOneLsb}));

// ---- gain -----------------------------------------------------------------------

struct GainCase {
  // In the cases below, gain = 10^(volume/2000). For example, -2000 gives 0.1 and -600 gives
  // 10^-0.3. The positive 250 expects a gain of 1, just as 0 does.
  int volume;
  double gain;
};

void PrintTo(const GainCase& c, std::ostream* out) { *out << "volume " << c.volume << ", gain " << c.gain; }

class Gain : public Playback, public ::testing::WithParamInterface<GainCase> {};

TEST_P(Gain, ScalesTheDecodedSamples) {
  const GainCase c = GetParam();
  engine.open(fixture("cbr-44k-stereo.mp3"));
  engine.setVolume(c.volume);
  engine.play();
  clock.advance(seconds(0.5));
  const auto reference = decode(fixture("cbr-44k-stereo.mp3"), 0, 22050);
  ASSERT_EQ(tap.samples.size(), reference.samples.size());
  for (std::size_t i = 0; i < reference.samples.size(); ++i) {
    const float expected = static_cast<float>(reference.samples[i] * c.gain);
    // At gain 1 the samples must be bit-identical to the decode; a tolerance is not accepted here.
    if (c.gain == 1.0) {
      ASSERT_EQ(tap.samples[i], reference.samples[i]) << i;  // passed through untouched
    } else {
      // The tolerance is relative to each sample, with a tiny absolute term so that zero samples
      // must stay exactly zero.
      ASSERT_NEAR(tap.samples[i], expected, 1e-6 * std::fabs(reference.samples[i]) + 1e-12) << i;
    }
  }
  // This keeps the fixture from being near-silent, in which case any scaling would pass the checks
  // above.
  EXPECT_GT(testing::peak(reference.samples, 0, reference.samples.size()), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, Gain,
                         ::testing::Values(GainCase{0, 1.0}, GainCase{250, 1.0}, GainCase{-2000, 0.1},
                                           GainCase{-5000, std::pow(10.0, -2.5)}, GainCase{-600, std::pow(10.0, -0.3)},
                                           GainCase{-8000, 1e-4}));

TEST_F(Playback, VolumeStartsAtZeroAndTakesPositiveValuesAsZero) {
  // The volume starts at 0, any positive value is stored as 0, and negative values are kept as
  // written.
  EXPECT_EQ(engine.volume(), 0);
  engine.setVolume(-1234);
  EXPECT_EQ(engine.volume(), -1234);
  engine.setVolume(300);
  EXPECT_EQ(engine.volume(), 0);
  engine.setVolume(-7000);
  EXPECT_EQ(engine.volume(), -7000);
}

TEST_F(Playback, ANewVolumeTakesEffectDuringPlayback) {
  engine.open(fixture("cbr-44k-stereo.mp3"));
  engine.play();
  clock.advance(seconds(0.5));
  engine.setVolume(-2000);
  clock.advance(seconds(0.5));
  const auto reference = decode(fixture("cbr-44k-stereo.mp3"), 0, 44100);
  ASSERT_EQ(tap.samples.size(), reference.samples.size());
  // half marks the 0.5 s point, 44100 of the 88200 samples. The sample just before it is still at
  // full level, and one a little after it is already at a tenth.
  const std::size_t half = reference.samples.size() / 2;
  EXPECT_EQ(tap.samples[half - 1], reference.samples[half - 1]);
  EXPECT_NEAR(tap.samples[half + 10], reference.samples[half + 10] * 0.1f, 1e-6);
}

// ---- no file and broken files -----------------------------------------------------

TEST_F(Playback, WithNoFileReadsGiveZeroAndTransportFails) {
  EXPECT_EQ(engine.duration(), 0.0);
  EXPECT_EQ(engine.position(), 0.0);
  // setPosition with no file does not throw, and the position stays at zero.
  engine.setPosition(3.0);  // accepted, ignored
  EXPECT_EQ(engine.position(), 0.0);
  // Each transport call must throw Error with the NoFile code. If a call returns normally, the
  // loop records a failure.
  for (void (Engine::*call)() : {&Engine::play, &Engine::pause, &Engine::stop}) {
    try {
      (engine.*call)();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), ErrorCode::NoFile);
    }
  }
}

TEST_F(Playback, ATruncatedFileSaysTheLengthOfItsDataAtOpenAndEndsThere) {
  // The Info header still promises 3 s; the scan at open counts what is there.
  engine.open(fixture("truncated.mp3"));
  const auto reference = decode(fixture("truncated.mp3"));
  // The real length is the number of frames actually decoded divided by the rate, not the length
  // the header claims.
  const double real = static_cast<double>(reference.frames()) / reference.rate;
  ASSERT_LT(real, 2.0);
  EXPECT_DOUBLE_EQ(engine.duration(), real);
  engine.play();
  clock.advance(seconds(real + 0.5));
  // The end is reached: the window's end test (whole seconds equal) holds and
  // the list moves on.
  EXPECT_DOUBLE_EQ(engine.duration(), real);
  EXPECT_EQ(engine.position(), engine.duration());
  EXPECT_EQ(std::floor(engine.position()), std::floor(engine.duration()));
  ASSERT_GE(tap.samples.size(), reference.samples.size());
  // The tap may hold more samples than the decode, such as silence after the end, but it must
  // begin with the full decode.
  EXPECT_TRUE(std::equal(reference.samples.begin(), reference.samples.end(), tap.samples.begin()));
}

TEST_F(Playback, ASeekPastTheDataOfATruncatedFileEndsIt) {
  engine.open(fixture("truncated.mp3"));
  // 2.5 s lies past the data, whose length is under 2 s. The seek is made while paused, and once
  // playing, the position settles at the duration.
  engine.setPosition(2.5);
  engine.play();
  clock.advance(seconds(0.5));
  EXPECT_LT(engine.duration(), 2.0);
  EXPECT_EQ(engine.position(), engine.duration());
}

}  // namespace
}  // namespace media
