#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// What the first bytes of a file's audio (after its ID3v2 tags) hold.
enum class Sniffed {
  MpegAudio,       // a run of consistent MPEG audio frames, maybe after some junk
  OtherContainer,  // the bytes name another format: MP4, Ogg, FLAC, RIFF, ADTS AAC...
  NoFrames,        // no run of frames: libmpg123 would at best lock onto a false header
};

struct SniffResult {
  Sniffed verdict = Sniffed::NoFrames;
  // MpegAudio: where the run's first frame is in `data`, and its format.
  std::size_t firstFrame = 0;
  int rate = 0;
  int channels = 0;
};

// Frames in a row that make a run; fewer count where they end the file, or
// (two of them) where they begin right after the tags.
inline constexpr int kFramesInARun = 4;

// `data`: the first bytes after the tags; `endOfFile`: whether they reach the
// end of the file, so that a file of fewer frames than a run can still pass.
SniffResult sniffAudio(const unsigned char* data, std::size_t size, bool endOfFile);

}  // namespace media
