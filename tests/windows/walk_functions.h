// The demonstration's window functions of the dynamic-plot page: for each
// function n = 1..4 a walk of unit steps whose heading a t + b sin(c t) turns
// steadily and swings back and forth. The y function also moves the curve's
// colour to the next of 1..15 every 50 steps.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"
#include "lumaplot/plot/attributes.h"

namespace lumaplot::testing {

inline constexpr Real WalkTurnRate[5] = {0, 0.75, 2.0, 1.0, 2.0};
inline constexpr Real WalkSwingDepth[5] = {0, 0.75, 2.0, 1.0, 3.14};
inline constexpr Real WalkSwingRate[5] = {0, 1.75, 10.0, 8.0, 1.57};
inline Real WalkX[5] = {};
inline Real WalkY[5] = {};

inline Real WalkHeading(std::int32_t t, std::int32_t n) {
  const Real rt = t;
  return WalkTurnRate[n] * rt + WalkSwingDepth[n] * std::sin(WalkSwingRate[n] * rt);
}
inline Real WalkXFunction(std::int32_t t, std::int32_t n) {
  return WalkX[n] += std::sin(WalkHeading(t, n));
}
inline Real WalkYFunction(std::int32_t t, std::int32_t n) {
  SetCurveColors(std::to_string(n), std::to_string((t / 50 + n) % 15 + 1));
  return WalkY[n] += std::cos(WalkHeading(t, n));
}
inline std::int32_t DemoSteps(const void*, std::int32_t) { return 500; }

// The four windows of the page, one function each, in the cells of a 2 x 2 grid.
struct WalkWindow {
  const char* Title;
  Real XMin, YMin, XMax, YMax;
};
inline constexpr WalkWindow WalkWindows[4] = {{"Window N1  Lumaplot 3.0", -0.5, -2.5, 3.5, 1.5},
                                              {"Window N2  Lumaplot 3.0", -2.0, -3.0, 2.0, 2.0},
                                              {"Window N3  Lumaplot 3.0", -1.0, -2.5, 2.5, 1.5},
                                              {"Window N4  Lumaplot 3.0", -3.0, -2.5, 1.2, 1.5}};

}  // namespace lumaplot::testing
