#pragma once

#include <cstdint>

namespace player {

// The random numbers of the automatic advance: single-precision draws from 0 up
// to, not including, 1.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float next() = 0;
};

// A 24-bit linear congruential generator that starts from the same state in every
// run, so two runs making the same advances make the same picks:
//   state = (state * 1664525 + 1013904223) mod 2^24,  draw = state / 2^24.
// The multiplier is 1 mod 4 and the increment odd, so the period is the full 2^24;
// every draw is exact in single precision.
class RandomGenerator final : public RandomSource {
 public:
  static constexpr uint32_t kMultiplier = 1664525;
  static constexpr uint32_t kIncrement = 1013904223;
  static constexpr uint32_t kStart = 0x2F0A5;

  float next() override {
    state_ = (state_ * kMultiplier + kIncrement) & 0xFFFFFF;
    return static_cast<float>(state_) / 16777216.0f;
  }

 private:
  uint32_t state_ = kStart;
};

}  // namespace player
