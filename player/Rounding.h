#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>

namespace player {

// Seconds as the window shows them. Values beyond the 32-bit range (a broken
// file's length) are held at its ends rather than overflowing.
inline int32_t toInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

// The whole number at or below the value: texts and the end-of-file test.
inline int32_t roundDown(double seconds) { return toInt32(std::floor(seconds)); }

// The nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4):
// the seek bar. nearbyint rounds so in the default rounding mode; std::round
// would send halves away from zero.
inline int32_t roundToNearest(double seconds) { return toInt32(std::nearbyint(seconds)); }

// Plain decimal digits, a minus sign only when negative, no separators.
inline QString numberText(int64_t number) { return QString::number(number); }

}  // namespace player
