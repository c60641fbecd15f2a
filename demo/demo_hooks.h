// The four small routines the demonstration hands to the library as hooks:
// the row count of the dynamic-plot page, its two window functions, and the
// year labels of the charts.
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr std::int32_t DemoSteps = 500;  // time steps of every dynamic-plot function
inline constexpr int WalkCount = 4;             // functions of the dynamic-plot page

// Walk parameters of function n: the heading at step t is
// a t + b sin(c t), with a = TurnRate[n], b = SwingDepth[n], c = SwingRate[n].
inline constexpr OneBased<Real, WalkCount> TurnRate = {{0.75, 2.0, 1.0, 2.0}};
inline constexpr OneBased<Real, WalkCount> SwingDepth = {{0.75, 2.0, 1.0, 3.14}};
inline constexpr OneBased<Real, WalkCount> SwingRate = {{1.75, 10.0, 8.0, 1.57}};

// Running sums of the window functions: 0 when the program starts, never reset.
inline OneBased<Real, WalkCount> WalkX{};
inline OneBased<Real, WalkCount> WalkY{};

// The NRowX / NRowY hook of the dynamic-plot page: DemoSteps whatever it is given.
std::int32_t DemoRows(const void* data, std::int32_t col);

// The x window function: WalkX[n] += sin(a t + b sin(c t)); returns the new sum.
Real WalkXFunction(std::int32_t t, std::int32_t n);

// The y window function: first curve n gets colour ((t div 50 + n) mod 15) + 1
// (SetCurveColors), so the colour moves on every 50 steps and the four curves
// start on different colours; then WalkY[n] += cos(a t + b sin(c t)); returns
// the new sum.
Real WalkYFunction(std::int32_t t, std::int32_t n);

// The charts' label hook: row k as the year k + 1988 ("1989" for 1).
std::string YearLabel(std::int32_t k);

}  // namespace lumaplot
