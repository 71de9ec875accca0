#pragma once

#include <cstddef>

#include "media/Renderer.h"

namespace media {

// Where rendered audio goes. An output calls Renderer::render (or take) from
// its own audio callback.
class Output {
 public:
  virtual ~Output() = default;
  // Synchronous: once setRunning(false) returns, nothing more is heard, and the
  // callback hands no audio to the device to be heard before setRunning(true).
  // An output with a buffer of its own may go on filling it while stopped.
  virtual void setRunning(bool running) = 0;
  // The renderer follows a new command (seek, stop, new file): audio queued
  // for the device but not yet heard is dropped.
  virtual void discard() {}
  // The renderer's gain changed: audio already queued follows it too.
  virtual void gainChanged() {}
  // What the listener has heard of the current command: the renderer's count
  // less what is still queued in the device.
  virtual Progress heard(const Renderer& renderer) { return renderer.progress(); }
};

// Sees every buffer the null output consumes, on the thread that consumes it
// (for tests that check the samples).
class SampleTap {
 public:
  virtual ~SampleTap() = default;
  virtual void consumed(const float* interleaved, std::size_t frames, int channels) = 0;
};

}  // namespace media
