// Reading under faults: short reads, reads that fail for a while, and files
// truncated or replaced while they play. Faults come in through the reader's
// read function, not the filesystem.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "media/Engine.h"
#include "media/FileReader.h"
#include "reference_decoder.h"
#include "temp_files.h"

namespace media {
namespace {

using testing::decode;
using testing::fixture;
using testing::readBytes;
using testing::RecordingTap;
using testing::seconds;
using testing::TempDir;
using testing::writeBytes;

// What the fake read function does; the tests set it between calls.
struct Faults {
  std::atomic<std::size_t> largestRead{0};  // 0: no limit
  std::atomic<off_t> failFrom{-1};          // reads reaching this offset fail...
  std::atomic<int> failures{0};             // ...this many times
};
Faults faults;

ssize_t faultyRead(int fd, void* buffer, std::size_t bytes, off_t offset) {
  if (const std::size_t largest = faults.largestRead.load(); largest != 0) bytes = std::min(bytes, largest);
  const off_t from = faults.failFrom.load();
  if (from >= 0 && offset + static_cast<off_t>(bytes) > from && faults.failures.load() > 0) {
    faults.failures.fetch_sub(1);
    errno = EIO;
    return -1;
  }
  return ::pread(fd, buffer, bytes, offset);
}

class Reading : public ::testing::Test {
 protected:
  Reading() {
    faults.largestRead = 0;
    faults.failFrom = -1;
    faults.failures = 0;
    FileReader::useReadFunction(&faultyRead);
    // 9 s of 128 kbit/s, larger than the reader's buffer: the tone three times.
    const std::string tone = readBytes(fixture("cbr-44k-stereo.mp3"));
    writeBytes(path, tone + tone + tone);
  }
  ~Reading() override { FileReader::useReadFunction(nullptr); }

  void expectPlayedFrom(double from, const testing::Decoded& expected, std::size_t tapFrom) {
    ASSERT_GE(tap.samples.size(), tapFrom + expected.samples.size()) << "from " << from;
    EXPECT_TRUE(std::equal(expected.samples.begin(), expected.samples.end(),
                           tap.samples.begin() + static_cast<std::ptrdiff_t>(tapFrom)))
        << "from " << from;
  }

  TempDir dir;
  const std::string path = dir / "nine.mp3";
  ManualClock clock;
  RecordingTap tap;
  Engine engine{{.output = OutputChoice::Null, .clock = &clock, .tap = &tap}};
};

TEST_F(Reading, ShortReadsChangeNothing) {
  faults.largestRead = 97;
  const auto reference = decode(path);
  engine.open(path);
  EXPECT_DOUBLE_EQ(engine.duration(), static_cast<double>(reference.frames()) / reference.rate);
  engine.play();
  clock.advance(seconds(10));
  EXPECT_EQ(engine.position(), engine.duration());
  expectPlayedFrom(0, reference, 0);
}

TEST_F(Reading, AReadThatFailsForAMomentIsRetriedAndNothingIsLost) {
  const auto reference = decode(path);
  engine.open(path);
  faults.failFrom = 100000;  // about 6 s in
  faults.failures = FileReader::kRetries;
  engine.play();
  clock.advance(seconds(10));
  EXPECT_EQ(faults.failures.load(), 0);
  EXPECT_DOUBLE_EQ(engine.duration(), static_cast<double>(reference.frames()) / reference.rate);
  EXPECT_EQ(engine.position(), engine.duration());
  expectPlayedFrom(0, reference, 0);
}

TEST_F(Reading, ReadsThatKeepFailingEndTheStreamButNotTheSong) {
  engine.open(path);
  const double duration = engine.duration();
  faults.failFrom = 100000;
  faults.failures = 1000000;
  engine.play();
  clock.advance(seconds(10));
  // The stream ended there, so the file counts as played to its end...
  EXPECT_EQ(engine.position(), engine.duration());
  // ...but its length stays, and once the file reads again, so does all of it.
  EXPECT_EQ(engine.duration(), duration);
  faults.failures = 0;
  engine.setPosition(7.5);
  EXPECT_EQ(engine.position(), 7.5);
  const std::size_t before = tap.samples.size();
  clock.advance(seconds(0.5));
  EXPECT_DOUBLE_EQ(engine.position(), 8.0);
  expectPlayedFrom(7.5, decode(path, 7.5 * 44100, 0.5 * 44100), before);
}

TEST_F(Reading, AFileTruncatedToNothingWhilePlayingStillEndsAndKeepsItsLength) {
  engine.open(path);
  engine.play();
  clock.advance(seconds(2));
  std::filesystem::resize_file(path, 0);
  // Every way on reaches the end, where the window moves to the next file;
  // the duration never drops below what played, nor to 0.
  for (const double seek : {-1.0, 1.0, 0.5, 8.0}) {
    SCOPED_TRACE(seek);
    if (seek >= 0) engine.setPosition(seek);
    clock.advance(seconds(10));
    EXPECT_GE(engine.duration(), 2.0);
    EXPECT_EQ(engine.position(), engine.duration());
  }
}

TEST_F(Reading, AFileReplacedWhilePlayingPlaysOnAsOpened) {
  const auto reference = decode(path);
  engine.open(path);
  engine.play();
  clock.advance(seconds(1));
  const std::string other = dir / "other.mp3";
  std::filesystem::copy_file(fixture("short-1.mp3"), other);
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  clock.advance(seconds(10));
  EXPECT_DOUBLE_EQ(engine.duration(), static_cast<double>(reference.frames()) / reference.rate);
  EXPECT_EQ(engine.position(), engine.duration());
  expectPlayedFrom(0, reference, 0);
}

}  // namespace
}  // namespace media
