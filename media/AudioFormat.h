#pragma once

namespace media {

// Interleaved 32-bit float PCM, as the decoder produces and the outputs consume it.
struct AudioFormat {
  int rate = 0;      // frames per second
  int channels = 0;  // 1 or 2

  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

inline constexpr int kMaxChannels = 2;

}  // namespace media
