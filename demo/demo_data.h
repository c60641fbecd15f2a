// The demonstration's five data sets. A column is one curve (one pie, one
// series of bars), a row one point of every curve (one category of bars); in
// the formulas j is the row and i the column, both from 1, and r a fresh
// uniform random number in [0, 1) for each element.
//
// Every fill loop runs over the columns outside and the rows inside, which
// fixes which random number lands in which element.
#pragma once

#include <cstdint>

#include "lumaplot/matrix/real_matrix.h"

namespace lumaplot {

inline RealMatrix DemoX;     // 25 x 16: 4.8 j - 0.3 i; 7 x 5 for the splines: 0.689 j
inline RealMatrix DemoY;     // 25 x 16: 0.8 (i + 20) sin(i j / 60); 7 x 5 for the splines: 5 r
inline RealMatrix BarData;   // 3 x 7: 7.3 j / i
inline RealMatrix PieData;   // 14 x 5: 10 r
inline RealMatrix HistData;  // 100 x 2: r ((j - 20) i), the product taken in integers

inline constexpr std::uint16_t LineRows = 25, LineCols = 16;
inline constexpr std::uint16_t BarRows = 3, BarCols = 7;
inline constexpr std::uint16_t PieRows = 14, PieCols = 5;
inline constexpr std::uint16_t HistRows = 100, HistCols = 2;
inline constexpr std::uint16_t SplineDataRows = 7, SplineDataCols = 5;

// DemoX and DemoY made 25 x 16 and filled in one double loop (the column bound
// from DemoX, the row bound from DemoY).
void MakeLineData();

// BarData, PieData and HistData made in this order, the random generator
// seeded (Randomize), then the three filled one after the other.
void MakeChartData();

// DemoX and DemoY released, made again 7 x 5, the generator seeded again, and
// both refilled for the spline page.
void MakeSplineData();

}  // namespace lumaplot
