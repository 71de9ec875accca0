// The audio callback's body over the ring: stale audio dropped, silence
// padded, frames counted, the end reported.
#include <gtest/gtest.h>

#include <vector>

#include "media/BlockRing.h"
#include "media/Renderer.h"

namespace media {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  // Mono, so frame counts equal sample counts in every out buffer.
  RendererTest() { renderer.setChannels(1); }

  // Publishes a mono block of `frames` samples all equal to `value`.
  void push(std::uint32_t serial, std::uint32_t frames, float value, bool last = false) {
    Block* block = ring.writable();
    // writable() returns null when no block is free; an ASSERT in this helper leaves only the
    // helper, not the test.
    ASSERT_NE(block, nullptr);
    block->serial = serial;
    block->frames = frames;
    block->last = last;
    std::fill(block->samples, block->samples + frames, value);
    ring.publish();
  }

  BlockRing ring{4};
  Wakeup wakeup;
  Renderer renderer{ring, wakeup};
};

// After follow(2), the unplayed half of the first block and all of the second serial-1 block are
// skipped. The next render plays only serial 2, and progress counts those 50 frames from zero.
TEST_F(RendererTest, DropsAudioOfOlderCommandsUnplayed) {
  renderer.follow(1);
  push(1, 100, 0.5f);
  push(1, 100, 0.5f);
  std::vector<float> out(50);
  renderer.render(out.data(), 50);  // half of the first block played
  renderer.follow(2);               // a seek
  push(2, 100, -0.25f);
  renderer.render(out.data(), 50);
  EXPECT_EQ(out, std::vector<float>(50, -0.25f));
  const Progress progress = renderer.progress();
  EXPECT_EQ(progress.serial, 2u);
  EXPECT_EQ(progress.frames, 50);
  EXPECT_FALSE(progress.ended);
}

// 30 frames exist for 100 requested, so the 70 frames after them are overwritten with zero instead
// of the 9.0 fill, and only the 30 real frames count.
TEST_F(RendererTest, PadsAnUnderrunWithSilenceWithoutCountingIt) {
  renderer.follow(1);
  push(1, 30, 0.5f);
  std::vector<float> out(100, 9.0f);
  renderer.render(out.data(), 100);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 30), std::vector<float>(30, 0.5f));
  EXPECT_EQ(std::vector<float>(out.begin() + 30, out.end()), std::vector<float>(70, 0.0f));
  EXPECT_EQ(renderer.progress().frames, 30);
}

// A block marked last ends playback at its 40 frames. The serial-3 block after it is never played,
// even by a second render.
TEST_F(RendererTest, ReportsTheEndAndPlaysNothingAfterIt) {
  renderer.follow(3);
  push(3, 40, 0.5f, true);
  push(3, 40, 0.7f);  // cannot happen in practice; must stay unplayed
  std::vector<float> out(100, 9.0f);
  renderer.render(out.data(), 100);
  EXPECT_EQ(out[39], 0.5f);
  EXPECT_EQ(out[40], 0.0f);
  EXPECT_TRUE(renderer.progress().ended);
  EXPECT_EQ(renderer.progress().frames, 40);
  renderer.render(out.data(), 100);
  EXPECT_EQ(out, std::vector<float>(100, 0.0f));
}

// Gain 0.5 maps 0.5 to 0.25 and -1 to -0.5. The render takes 60 frames from the first block and 40
// from the second, counting 100.
TEST_F(RendererTest, AppliesTheGainAndCountsAcrossBlocks) {
  renderer.follow(1);
  renderer.setGain(0.5f);
  push(1, 60, 0.5f);
  push(1, 60, -1.0f);
  std::vector<float> out(100);
  renderer.render(out.data(), 100);
  EXPECT_EQ(out[59], 0.25f);
  EXPECT_EQ(out[60], -0.5f);
  EXPECT_EQ(renderer.progress().frames, 100);
}

// follow() resets the frame count at once, before any block of the new serial has played.
TEST_F(RendererTest, FollowingANewCommandResetsWhatReadsSee) {
  renderer.follow(1);
  push(1, 60, 0.5f);
  std::vector<float> out(60);
  renderer.render(out.data(), 60);
  renderer.follow(2);
  EXPECT_EQ(renderer.progress().serial, 2u);
  EXPECT_EQ(renderer.progress().frames, 0);
}

}  // namespace
}  // namespace media
