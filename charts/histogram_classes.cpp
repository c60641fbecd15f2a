#include "lumaplot/charts/histogram_classes.h"

#include <algorithm>
#include <cmath>

namespace lumaplot::charts {

namespace {
// Just above 1, so that the largest value lands in the last class instead of
// one past it.
constexpr Real LastClassDivisor = 1.00001;
}  // namespace

int ClassesInUse(int histClasses) { return std::clamp(histClasses, 1, MaxHistClasses); }

int ClassOf(Real v, Real lo, Real hi, int classes) {
  if (v == MissingValue || !std::isfinite(v) || v < lo || v > hi) return 0;
  // Both differences are taken of halves: exact for ordinary data, and finite
  // even for a range that spans most of the Real type.
  const Real share = (v / 2 - lo / 2) / (hi / 2 - lo / 2);
  const Real c = std::trunc(share / LastClassDivisor * classes) + 1;
  if (!(c >= 1)) return 1;
  return c > classes ? classes : static_cast<int>(c);
}

std::int32_t CountClasses(const void* m, std::int32_t column, Real lo, Real hi, int classes,
                          OneBased<std::int32_t, MaxHistClasses>& counts) {
  std::fill(counts.begin(), counts.end(), 0);
  std::int32_t largest = 0;
  const std::int32_t rows = NRowY(m, column);
  for (std::int32_t i = 1; i <= rows; ++i) {
    const int c = ClassOf(GetMY(m, i, column), lo, hi, classes);
    if (c == 0) continue;
    largest = std::max(largest, ++counts[c]);
  }
  return largest;
}

}  // namespace lumaplot::charts
