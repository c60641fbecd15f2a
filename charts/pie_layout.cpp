#include "lumaplot/charts/pie_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lumaplot/charts/chart_math.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot::charts {

namespace {
constexpr int LastStartAngle = 359;  // degrees
constexpr int FullCircle = 360;      // degrees
constexpr int PlainSumExponent = 6;  // totals up to 10^6 (and down to 10^-6) are written plainly
}  // namespace

int PieRadius(Real width, Real height, Real ratio) {
  int radius = Nearest(height / PieAreaPerRadius / ratio);
  if (width * ratio < height) radius = Nearest(width / PieAreaPerRadius);
  return std::max(radius, 0);
}

int ExplodedRadius(int radius, Real explodeFactor) {
  // A factor of -1 or less has no meaning; the pie keeps its size then.
  if (!(1 + explodeFactor > 0)) return radius;
  return std::max(Nearest(radius / (1 + explodeFactor)), 0);
}

SectorSpan SectorAngles(Real prev, Real angle) {
  return {std::min(Nearest(prev), LastStartAngle), std::min(Nearest(angle), FullCircle)};
}

Real SectorMiddle(SectorSpan span) { return (span.Start + span.End) / 2.0 * DegreesToRadians; }

PixelOffset ExplodeOffset(int radius, Real middle, Real ratio, Real factor) {
  return {Nearest(radius * std::cos(middle) / ratio * factor),
          -Nearest(radius * std::sin(middle) * factor)};
}

int LegendBoxSize(int charHeight) { return charHeight * 5 / 4; }

std::int64_t LegendRowY(int boxTop, int boxSize, std::int64_t row) {
  return boxTop + static_cast<std::int64_t>(boxSize + 2) * row;
}

bool LegendRowFits(std::int64_t rowY, int boxSize, int winBottom) {
  return rowY + boxSize < winBottom;
}

std::string PercentText(Real value, Real sum) {
  const Real percent = value / sum * 100;
  // Tenths, rounded half up. A share lies in 0..100 %; a host whose data
  // change between two reads cannot push it outside (or make it NaN).
  const Real shown = percent >= 0 ? std::min(percent, 100.0) : 0.0;
  const auto tenths = static_cast<long long>(std::floor(shown * 10 + 0.5));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string PieSumText(Real sum) {
  if (std::abs(DecExponent(sum)) <= PlainSumExponent) return RealToText(sum);
  char text[32];
  std::snprintf(text, sizeof text, "%.5E", sum);
  return (sum < 0 ? "" : " ") + std::string(text);
}

bool PieSumUsable(Real sum) { return sum > 0 && std::isfinite(sum); }

}  // namespace lumaplot::charts
