// Rounding shared by the three charts' layout arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "lumaplot/platform/types.h"

namespace lumaplot::charts {

// x rounded to the nearest integer, halves away from zero, as a pixel
// coordinate: held to the 16-bit range (huge data, a zero divisor) and 0 for
// NaN, so a bad value shows as a clipped bar instead of undefined behaviour,
// and sums of a few such coordinates cannot overflow.
inline int Nearest(Real x) {
  constexpr int lo = std::numeric_limits<std::int16_t>::min();
  constexpr int hi = std::numeric_limits<std::int16_t>::max();
  if (std::isnan(x)) return 0;
  const Real r = std::round(x);
  if (r <= lo) return lo;
  if (r >= hi) return hi;
  return static_cast<int>(r);
}

}  // namespace lumaplot::charts
