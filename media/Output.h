#pragma once

#include <cstddef>

namespace media {

// Where rendered audio goes. An output calls Renderer::render (or take) from
// its own audio callback while it runs.
class Output {
 public:
  virtual ~Output() = default;
  // Synchronous: once setRunning(false) returns, the callback is not running
  // and will not run again until setRunning(true).
  virtual void setRunning(bool running) = 0;
};

// Sees every buffer the null output consumes, on the thread that consumes it
// (for tests that check the samples).
class SampleTap {
 public:
  virtual ~SampleTap() = default;
  virtual void consumed(const float* interleaved, std::size_t frames, int channels) = 0;
};

}  // namespace media
