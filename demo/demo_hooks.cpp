#include "demo/demo_hooks.h"

#include <array>
#include <cmath>

#include "lumaplot/plot/attributes.h"

namespace lumaplot {
namespace {

constexpr std::int32_t ColorSteps = 50;   // time steps between two colours of a curve
constexpr std::int32_t ColorCount = 15;   // the colours 1..15 the curves move through
constexpr std::int32_t FirstYear = 1988;  // label k is the year FirstYear + k

// The colour names "1".."15" (also the curve names "1".."4"), made once so that
// the walk does not build strings at every step.
const std::array<std::string, ColorCount + 1> ColorNames = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};

Real Heading(std::int32_t t, std::int32_t n) {
  const Real rt = static_cast<Real>(t);
  return TurnRate[n] * rt + SwingDepth[n] * std::sin(SwingRate[n] * rt);
}

}  // namespace

std::int32_t DemoRows(const void*, std::int32_t) { return DemoSteps; }

Real WalkXFunction(std::int32_t t, std::int32_t n) {
  WalkX[n] += std::sin(Heading(t, n));
  return WalkX[n];
}

Real WalkYFunction(std::int32_t t, std::int32_t n) {
  const std::int32_t color = (t / ColorSteps + n) % ColorCount + 1;
  SetCurveColors(ColorNames[n], ColorNames[color]);
  WalkY[n] += std::cos(Heading(t, n));
  return WalkY[n];
}

std::string YearLabel(std::int32_t k) { return std::to_string(k + FirstYear); }

}  // namespace lumaplot
