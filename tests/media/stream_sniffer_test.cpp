// What the start of a file's audio holds, on hand-made bytes.
#include <gtest/gtest.h>

#include <string>
#include <ostream>

#include "media/StreamSniffer.h"

namespace media {
namespace {

// A Layer III frame of 417 bytes: 128 kbit/s, 44.1 kHz (or 48 kHz: 384 bytes), stereo.
std::string frame(bool at48k = false) {
  // The body is zero-filled, so only the four header bytes make it a frame. Its length is the
  // spacing that the header implies, so frames placed back to back chain.
  std::string f(at48k ? 384 : 417, '\0');
  f[0] = '\xFF';
  f[1] = '\xFB';
  f[2] = at48k ? '\x94' : '\x90';
  f[3] = '\x64';
  return f;
}
// Concatenated 44.1 kHz frames, each starting where the previous one's length points.
std::string frames(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += frame();
  return s;
}
// 'x' bytes hold no 0xFF sync byte, so a run placed after this junk starts at offset 300.
const std::string kJunk(300, 'x');

struct SniffCase {
  const char* name;
  std::string bytes;
  bool endOfFile;
  Sniffed verdict;
  // Compared only when the verdict is MpegAudio.
  std::size_t firstFrame;
};

// gtest's hook for naming a parameter in failure output, in place of a byte dump.
void PrintTo(const SniffCase& c, std::ostream* out) {
  *out << c.name << ": " << c.bytes.size() << " bytes" << (c.endOfFile ? ", the whole file" : ", the start of a file");
}

class Sniff : public ::testing::TestWithParam<SniffCase> {};

TEST_P(Sniff, TellsWhatTheAudioHolds) {
  const SniffCase& c = GetParam();
  const SniffResult result =
      sniffAudio(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.endOfFile);
  EXPECT_EQ(result.verdict, c.verdict);
  if (c.verdict == Sniffed::MpegAudio) {
    EXPECT_EQ(result.firstFrame, c.firstFrame);
  }
}

// Two frames are accepted at offset 0 but not after junk. A frame cut short is accepted only when
// endOfFile says the file ends there. Alternating sample rates do not form a run. A container
// signature gives OtherContainer even when valid frames follow it. The last argument names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Sniff,
    ::testing::Values(
        SniffCase{"ARunAtTheStart", frames(4) + kJunk, false, Sniffed::MpegAudio, 0},
        SniffCase{"ARunAfterJunk", kJunk + frames(5), false, Sniffed::MpegAudio, 300},
        SniffCase{"TwoFramesAtTheStart", frames(2) + kJunk, false, Sniffed::MpegAudio, 0},
        SniffCase{"TwoFramesAfterJunk", kJunk + frames(2) + kJunk, false, Sniffed::NoFrames, 0},
        SniffCase{"AFrameCutByTheEndOfTheFile", frame().substr(0, 200), true, Sniffed::MpegAudio, 0},
        SniffCase{"AFrameCutByTheEndOfTheWindow", frame().substr(0, 200), false, Sniffed::NoFrames, 0},
        SniffCase{"FramesBeforeAnId3v1Tag", kJunk + frames(3) + "TAG" + std::string(125, ' '), true,
                  Sniffed::MpegAudio, 300},
        SniffCase{"RatesThatChangeEachFrame", kJunk + frame() + frame(true) + frame() + frame(true), false,
                  Sniffed::NoFrames, 0},
        SniffCase{"Mp4", std::string("\0\0\0\x18" "ftypM4A ", 12) + frames(4), false, Sniffed::OtherContainer, 0},
        SniffCase{"Ogg", "OggS" + frames(4), false, Sniffed::OtherContainer, 0},
        SniffCase{"Flac", "fLaC" + frames(4), false, Sniffed::OtherContainer, 0},
        SniffCase{"Riff", "RIFF" + frames(4), false, Sniffed::OtherContainer, 0},
        SniffCase{"Matroska", "\x1A\x45\xDF\xA3" + frames(4), false, Sniffed::OtherContainer, 0},
        SniffCase{"AdtsAac", "\xFF\xF1\x50\x80" + frames(4), false, Sniffed::OtherContainer, 0},
        SniffCase{"Text", std::string(2000, 'a'), true, Sniffed::NoFrames, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace media
