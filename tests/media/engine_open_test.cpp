// Opening files: exact durations, and the refusals with their reasons.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>

#include "media/Engine.h"
#include "reference_decoder.h"
#include "temp_files.h"
#include "tests/support/permission_checks.h"

namespace media {
namespace {

using testing::decode;
using testing::fixture;
using testing::frameOffset;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// ---- durations ----------------------------------------------------------------

struct DurationCase {
  const char* file;
  int rate;
  int channels;
};

void PrintTo(const DurationCase& c, std::ostream* out) {
  *out << c.file << ", " << c.rate << " Hz, " << c.channels << (c.channels == 1 ? " channel" : " channels");
}

class OpenDuration : public ::testing::TestWithParam<DurationCase> {};

// The duration right after open is the number of frames a full decode gives,
// over the rate: exact also without a Xing header, where libmpg123 only guesses
// until it scans.
TEST_P(OpenDuration, EqualsTheFramesAFullDecodeGives) {
  const DurationCase c = GetParam();
  const auto reference = decode(fixture(c.file));
  ASSERT_EQ(reference.rate, c.rate);
  ASSERT_EQ(reference.channels, c.channels);
  ManualClock clock;
  Engine engine({.output = OutputChoice::Null, .clock = &clock});
  engine.open(fixture(c.file));
  EXPECT_DOUBLE_EQ(engine.duration(), static_cast<double>(reference.frames()) / c.rate);
  EXPECT_EQ(engine.position(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OpenDuration,
                         ::testing::Values(DurationCase{"cbr-44k-stereo.mp3", 44100, 2},
                                           DurationCase{"vbr-xing.mp3", 44100, 2},
                                           DurationCase{"vbr-noxing.mp3", 44100, 2},
                                           DurationCase{"mono-22k.mp3", 22050, 1},
                                           DurationCase{"mpeg25-8k.mp3", 8000, 1},
                                           DurationCase{"id3-large.mp3", 44100, 2},
                                           DurationCase{"short-1.mp3", 44100, 2},
                                           DurationCase{"short-2.mp3", 44100, 2},
                                           DurationCase{"short-3.mp3", 44100, 2}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

TEST(OpenDuration, TrimsEncoderDelayAndPaddingToTheSourceLength) {
  // lame's header carries delay and padding: the 3 s tone comes back as 3 s.
  ManualClock clock;
  Engine engine({.output = OutputChoice::Null, .clock = &clock});
  engine.open(fixture("cbr-44k-stereo.mp3"));
  EXPECT_DOUBLE_EQ(engine.duration(), 3.0);
  engine.open(fixture("short-1.mp3"));
  EXPECT_DOUBLE_EQ(engine.duration(), 1.5);
}

TEST(OpenDuration, VbrWithoutXingMatchesTheSameAudioWithIt) {
  // Same audio; without the header neither delay nor padding is known, so the
  // scanned length is that of whole frames, and never a size-based guess.
  ManualClock clock;
  Engine engine({.output = OutputChoice::Null, .clock = &clock});
  engine.open(fixture("vbr-xing.mp3"));
  const double withXing = engine.duration();
  engine.open(fixture("vbr-noxing.mp3"));
  const double withoutXing = engine.duration();
  EXPECT_GE(withoutXing, withXing);
  EXPECT_LT(withoutXing - withXing, 3 * 1152.0 / 44100);
}

// ---- lengths that no header tells ----------------------------------------------

std::string bigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// vbr-xing.mp3 with the frame count of its Xing header multiplied by `factor`.
std::string xingCountTimes(double factor) {
  std::string bytes = readBytes(fixture("vbr-xing.mp3"));
  const std::size_t xing = bytes.find("Xing");
  const std::string count = bytes.substr(xing + 8, 4);
  const auto* c = reinterpret_cast<const unsigned char*>(count.data());
  const std::uint32_t frames = (std::uint32_t{c[0]} << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
  bytes.replace(xing + 8, 4, bigEndian32(static_cast<std::uint32_t>(frames * factor)));
  return bytes;
}

// vbr-noxing.mp3 behind a Fraunhofer VBRI header frame that claims 10 frames.
std::string withVbriHeader() {
  const std::string audio = readBytes(fixture("vbr-noxing.mp3"));
  const std::string first = audio.substr(frameOffset(audio, 0), 4);
  std::string frame(417, '\0');  // 128 kbit/s at 44.1 kHz, no padding
  frame[0] = '\xFF';
  frame[1] = first[1];
  frame[2] = static_cast<char>(0x90 | (first[2] & 0x0C));
  frame[3] = first[3];
  const std::string vbri = std::string("VBRI\0\x01\x02\x41\0\x50", 10) + bigEndian32(static_cast<std::uint32_t>(audio.size())) +
                           bigEndian32(10) + std::string("\0\0\0\x01\0\x02\0\x01", 8);
  frame.replace(36, vbri.size(), vbri);
  return frame + audio;
}

struct LengthCase {
  const char* name;
  std::string (*make)();
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class TrueLength : public ::testing::TestWithParam<LengthCase> {};

// Whatever a header claims, the duration at open is what a full decode by
// libmpg123 gives, and all of it plays.
TEST_P(TrueLength, AtOpenIsWhatAFullDecodeGivesAndAllOfItPlays) {
  TempDir dir;
  const std::string path = dir / "file.mp3";
  writeBytes(path, GetParam().make());
  const auto reference = decode(path);
  const double real = static_cast<double>(reference.frames()) / reference.rate;
  ManualClock clock;
  testing::RecordingTap tap;
  Engine engine({.output = OutputChoice::Null, .clock = &clock, .tap = &tap});
  engine.open(path);
  EXPECT_DOUBLE_EQ(engine.duration(), real);
  engine.play();
  clock.advance(testing::seconds(real + 1.0));
  EXPECT_DOUBLE_EQ(engine.duration(), real);
  EXPECT_EQ(engine.position(), engine.duration());
  ASSERT_GE(tap.samples.size(), reference.samples.size());
  EXPECT_TRUE(std::equal(reference.samples.begin(), reference.samples.end(), tap.samples.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TrueLength,
    ::testing::Values(LengthCase{"XingCountATenth", [] { return xingCountTimes(0.1); }},
                      LengthCase{"XingCountZero", [] { return xingCountTimes(0.0); }},
                      LengthCase{"VbriHeader", withVbriHeader},
                      LengthCase{"TwoSongsJoinedWithCat",
                                 [] { return readBytes(fixture("short-1.mp3")) + readBytes(fixture("short-2.mp3")); }},
                      LengthCase{"JunkBeforeTheFirstFrame",
                                 [] {
                                   std::string junk;
                                   while (junk.size() < 700) junk += "junk, not audio. ";
                                   return junk + readBytes(fixture("short-3.mp3"));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- refusals -------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  OpenRefusal refusal;
  const char* words;  // what the text must say
  // Makes the thing to open inside `dir`, returns its path.
  std::string (*make)(const TempDir& dir);
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name << ", saying \"" << c.words << '"'; }

std::string makeRandomBytes(const TempDir& dir) {
  const std::string path = dir / "noise.mp3";
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(7);
  for (int i = 0; i < 64 * 1024; ++i) out.put(static_cast<char>(random() & 0xFF));
  return path;
}

std::string makeSocket(const TempDir& dir) {
  const std::string path = dir / "socket.mp3";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof(address.sun_path) - 1);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::close(fd);  // the socket file stays
  return path;
}

// Files of other formats that libmpg123 alone would take for MP3: each wraps
// real MPEG frames, so that only the container's own bytes tell.
std::string inContainer(const TempDir& dir, const std::string& head) {
  const std::string path = dir / "song.mp3";
  writeBytes(path, head + readBytes(fixture("short-3.mp3")));
  return path;
}

std::string makeM4a(const TempDir& dir) {
  return inContainer(dir, std::string("\0\0\0\x18" "ftypM4A \0\0\0\0M4A mp42" "\0\x01\0\0mdat", 32));
}

std::string makeOggOpus(const TempDir& dir) {
  // A first page's header (27 bytes and one segment) with the Opus head packet.
  const std::string page = "OggS" + std::string(1, '\0') + '\x02' + std::string(20, '\0') + "\x01\x13";
  return inContainer(dir, page + "OpusHead\x01\x02" + std::string(17, '\0'));
}

// ADTS AAC: frames of 7-byte headers (sync, then layer bits 00) and 400-byte payloads.
std::string makeAdts(const TempDir& dir) {
  const std::string audio = readBytes(fixture("short-3.mp3"));
  std::string bytes;
  for (std::size_t at = 0; at < audio.size(); at += 400) {
    const std::size_t length = 7 + 400;
    bytes += std::string({'\xFF', '\xF1', '\x50', static_cast<char>(0x80 | (length >> 11)),
                          static_cast<char>(length >> 3), static_cast<char>(((length & 7) << 5) | 0x1F), '\xFC'});
    bytes += audio.substr(at, 400);
  }
  const std::string path = dir / "song.mp3";
  writeBytes(path, bytes);
  return path;
}

// Noise with two frame headers in a row in it: what libmpg123 finds inside AAC
// or Opus data, but no run of frames.
std::string makeFalseFrames(const TempDir& dir) {
  std::mt19937 random(11);
  std::string bytes(40000, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0x7F);  // no sync bytes of its own
  const std::string audio = readBytes(fixture("cbr-44k-stereo.mp3"));
  const std::size_t from = frameOffset(audio, 20);
  bytes.replace(3000, frameOffset(audio, 22) - from, audio.substr(from, frameOffset(audio, 22) - from));
  const std::string path = dir / "noise.mp3";
  writeBytes(path, bytes);
  return path;
}

const RefusalCase kRefusals[] = {
    {"Missing", OpenRefusal::Missing, "does not exist", [](const TempDir& d) { return d / "absent.mp3"; }},
    {"MissingFolder", OpenRefusal::Missing, "does not exist", [](const TempDir& d) { return d / "no/such.mp3"; }},
    {"EmptyPath", OpenRefusal::Missing, "does not exist", [](const TempDir&) { return std::string(); }},
    {"Empty", OpenRefusal::Empty, "empty", [](const TempDir&) { return fixture("empty.mp3"); }},
    {"Text", OpenRefusal::NotMpegAudio, "MPEG audio", [](const TempDir&) { return fixture("text.mp3"); }},
    {"RandomBytes", OpenRefusal::NotMpegAudio, "MPEG audio", makeRandomBytes},
    {"M4a", OpenRefusal::NotMpegAudio, "another audio or container format", makeM4a},
    {"OggOpus", OpenRefusal::NotMpegAudio, "another audio or container format", makeOggOpus},
    {"AdtsAac", OpenRefusal::NotMpegAudio, "another audio or container format", makeAdts},
    {"Flac", OpenRefusal::NotMpegAudio, "another audio or container format",
     [](const TempDir& d) { return inContainer(d, std::string("fLaC\0\0\0\x22", 8)); }},
    {"RiffWave", OpenRefusal::NotMpegAudio, "another audio or container format",
     [](const TempDir& d) { return inContainer(d, std::string("RIFF\0\0\0\0WAVEfmt ", 16)); }},
    {"FalseFramesInNoise", OpenRefusal::NotMpegAudio, "MPEG audio", makeFalseFrames},
    {"Folder", OpenRefusal::Directory, "folder",
     [](const TempDir& d) {
       const std::string path = d / "folder.mp3";
       ::mkdir(path.c_str(), 0755);
       return path;
     }},
    {"Fifo", OpenRefusal::Fifo, "FIFO",
     [](const TempDir& d) {
       const std::string path = d / "pipe.mp3";
       ::mkfifo(path.c_str(), 0644);
       return path;
     }},
    {"SymlinkToDevZero", OpenRefusal::Device, "device",
     [](const TempDir& d) {
       const std::string path = d / "x.mp3";
       std::filesystem::create_symlink("/dev/zero", path);
       return path;
     }},
    {"Socket", OpenRefusal::NotRegularFile, "not a regular file", makeSocket},
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, FailsAtOnceNamingTheReasonAndLeavesNoFileLoaded) {
  const RefusalCase c = GetParam();
  TempDir dir;
  const std::string path = c.make(dir);
  ManualClock clock;
  Engine engine({.output = OutputChoice::Null, .clock = &clock});
  engine.open(fixture("cbr-44k-stereo.mp3"));
  engine.setPosition(1.0);
  engine.play();
  try {
    engine.open(path);
    FAIL() << "opened " << path;
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), ErrorCode::OpenFailed);
    EXPECT_EQ(error.refusal(), c.refusal);
    EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  // The previous file is gone too.
  EXPECT_EQ(engine.duration(), 0.0);
  EXPECT_EQ(engine.position(), 0.0);
  EXPECT_THROW(engine.play(), Error);
  clock.advance(testing::seconds(1));
  EXPECT_EQ(engine.position(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Refusal, UnreadableFile) {
  TempDir dir;
  const std::string path = dir / "locked.mp3";
  std::filesystem::copy_file(fixture("short-1.mp3"), path);
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  // The engine opens the file on the thread that calls open(): this one.
  testing_support::PermissionChecksOn checks;
  const int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (probe >= 0) ::close(probe);
  ASSERT_LT(probe, 0) << "this process still reads a file of mode 000, so the refusal cannot be tested";
  Engine engine({.output = OutputChoice::Null});
  try {
    engine.open(path);
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(error.refusal(), OpenRefusal::Unreadable);
    EXPECT_NE(std::string(error.what()).find("cannot be read"), std::string::npos);
  }
}

TEST(Refusal, PathsAreRawBytes) {
  // A name that is not valid UTF-8 and has spaces opens like any other.
  TempDir dir;
  const std::string path = dir / "caf\xe9 \xff song.mp3";
  std::filesystem::copy_file(fixture("short-2.mp3"), path);
  Engine engine({.output = OutputChoice::Null});
  engine.open(path);
  EXPECT_DOUBLE_EQ(engine.duration(), 2.2);
}

}  // namespace
}  // namespace media
