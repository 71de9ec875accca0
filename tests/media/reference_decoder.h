#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/Output.h"

namespace media::testing {

// The path of a committed fixture.
std::string fixture(const std::string& name);

// A straight decode with bare libmpg123 and its own reader, with the engine's
// settings (float, gapless, the first frame's format throughout, a scan
// first), for comparing samples: what libmpg123 plays.
struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
};
// From `offset` (a frame, reached with mpg123_seek, as the engine does also
// for 0) up to `frames` frames, or to the end; a straight decode with no seek
// for a negative offset.
Decoded decode(const std::string& path, std::int64_t offset = -1, std::int64_t frames = -1);

// Keeps every sample the null output consumes.
class RecordingTap final : public SampleTap {
 public:
  RecordingTap() { samples.reserve(std::size_t{1} << 22); }
  void consumed(const float* interleaved, std::size_t frames, int channels) override {
    samples.insert(samples.end(), interleaved, interleaved + frames * static_cast<std::size_t>(channels));
  }
  std::vector<float> samples;
};

// The largest absolute sample in [begin, end).
float peak(const std::vector<float>& samples, std::size_t begin, std::size_t end);

inline std::chrono::nanoseconds seconds(double s) {
  return std::chrono::nanoseconds(static_cast<std::int64_t>(s * 1e9));
}

}  // namespace media::testing
