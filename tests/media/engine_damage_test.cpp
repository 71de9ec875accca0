// Damaged streams: a broken frame header, a joined file, a change of format.
// The engine plays what bare libmpg123 plays, and ends only where the format
// really changes.
#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <ostream>

#include "media/Engine.h"
#include "reference_decoder.h"
#include "temp_files.h"

namespace media {
namespace {

using testing::decode;
using testing::fixture;
using testing::frameOffset;
using testing::readBytes;
using testing::RecordingTap;
using testing::seconds;
using testing::TempDir;
using testing::writeBytes;

class Damage : public ::testing::Test {
 protected:
  // Plays `path` to its end; what the tap heard.
  void playToEnd(const std::string& path) {
    engine.open(path);
    opened = engine.duration();
    engine.play();
    clock.advance(seconds(opened + 1.0));
  }

  ManualClock clock;
  RecordingTap tap;
  Engine engine{{.output = OutputChoice::Null, .clock = &clock, .tap = &tap}};
  double opened = 0.0;
};

struct BrokenByte {
  const char* name;
  int byte;             // of the frame header
  unsigned char clear;  // bits cleared, then
  unsigned char set;    // bits set
};

void PrintTo(const BrokenByte& c, std::ostream* out) {
  *out << c.name << ": header byte " << c.byte << std::hex << ", clear 0x" << int{c.clear} << ", set 0x" << int{c.set}
       << std::dec;
}

class BrokenHeader : public Damage, public ::testing::WithParamInterface<BrokenByte> {};

// One header byte broken half-way through the 3 s tone: libmpg123 resyncs at
// the next frame (or, for a frame that now claims another rate or channel
// count, converts it) and plays on to the end; so do we.
TEST_P(BrokenHeader, PlaysOnToTheEndAsLibmpg123Does) {
  const BrokenByte c = GetParam();
  TempDir dir;
  const std::string path = dir / "broken.mp3";
  std::string bytes = readBytes(fixture("cbr-44k-stereo.mp3"));
  const std::size_t at = frameOffset(bytes, 57) + static_cast<std::size_t>(c.byte);
  bytes[at] = static_cast<char>((static_cast<unsigned char>(bytes[at]) & ~c.clear) | c.set);
  writeBytes(path, bytes);
  const auto reference = decode(path);
  ASSERT_GT(reference.frames(), 2.9 * reference.rate);

  playToEnd(path);
  const double real = static_cast<double>(reference.frames()) / reference.rate;
  // libmpg123's own scan may count up to two frames fewer than it decodes
  // once a lost frame has turned its gapless trimming off; what decodes plays.
  EXPECT_NEAR(opened, real, 2 * 1152.0 / reference.rate);
  EXPECT_DOUBLE_EQ(engine.duration(), real);
  EXPECT_EQ(engine.position(), engine.duration());
  ASSERT_GE(tap.samples.size(), reference.samples.size());
  EXPECT_TRUE(std::equal(reference.samples.begin(), reference.samples.end(), tap.samples.begin()));
}

INSTANTIATE_TEST_SUITE_P(Bytes, BrokenHeader,
                         ::testing::Values(BrokenByte{"SyncGone", 0, 0xFF, 0x00},
                                           BrokenByte{"SyncHalf", 1, 0xE0, 0x00},
                                           BrokenByte{"BitrateInvalid", 2, 0xF0, 0xF0},
                                           BrokenByte{"BitrateOther", 2, 0xF0, 0xE0},
                                           BrokenByte{"RateReserved", 2, 0x0C, 0x0C},
                                           BrokenByte{"RateOther", 2, 0x0C, 0x04},
                                           BrokenByte{"ModeMono", 3, 0xC0, 0xC0},
                                           BrokenByte{"LayerOther", 1, 0x06, 0x04}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Damage, AFirstFrameThatClaimsAnotherFormatDoesNotSetTheOutputFormat) {
  // The 22.05 kHz mono tone whose first audio frame says stereo: libmpg123
  // alone takes that for the format and converts the rest; the stream's own
  // format plays, for as long as libmpg123 plays it.
  TempDir dir;
  const std::string path = dir / "broken.mp3";
  std::string bytes = readBytes(fixture("mono-22k.mp3"));
  const std::size_t header = frameOffset(bytes, 2);  // the first that libmpg123 takes the format from
  bytes[header + 3] = static_cast<char>(bytes[header + 3] & 0x3F);
  writeBytes(path, bytes);
  const auto reference = decode(path);
  ASSERT_EQ(reference.channels, 2);
  playToEnd(path);
  EXPECT_NEAR(engine.duration(), static_cast<double>(reference.frames()) / reference.rate, 2 * 576.0 / 22050);
  EXPECT_EQ(engine.position(), engine.duration());
  // One sample a frame: mono, at 22.05 kHz, for all the time played.
  EXPECT_EQ(tap.samples.size(), static_cast<std::size_t>(std::llround((opened + 1.0) * 22050)));
}

TEST_F(Damage, AJoinedFileWhoseFormatChangesEndsWhereTheSecondBegins) {
  // 3 s of 44.1 kHz stereo, then 3 s of 22.05 kHz mono: the output cannot
  // follow, so the stream ends after the first part, as all of it sounded.
  TempDir dir;
  const std::string path = dir / "joined.mp3";
  writeBytes(path, readBytes(fixture("cbr-44k-stereo.mp3")) + readBytes(fixture("mono-22k.mp3")));
  const auto first = decode(fixture("cbr-44k-stereo.mp3"));
  playToEnd(path);
  EXPECT_EQ(engine.position(), engine.duration());
  EXPECT_NEAR(engine.duration(), 3.0, 0.03);
  ASSERT_GE(tap.samples.size(), first.samples.size() - 1152 * 2);
  EXPECT_TRUE(std::equal(first.samples.begin(), first.samples.end() - 1152 * 2, tap.samples.begin()));
}

}  // namespace
}  // namespace media
