// The arithmetic that fixes a pie chart's picture: the radius for the chart
// area and the pixel aspect, the whole-degree sector angles, the pull-out of
// exploded sectors, the legend rows and the texts of the percentages and the
// total. Pixels are whole-screen coordinates, x to the right, y downwards.
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot::charts {

// The pie's diameter takes 2 / 2.35 of the smaller side of the chart area,
// leaving a margin for pulled-out sectors and outlines.
inline constexpr Real PieAreaPerRadius = 2.35;
// 3.14159 / 180, not the exact pi / 180: the pull-out direction of a sector
// keeps the value the chart has always used.
inline constexpr Real DegreesToRadians = 0.0174532778;

// Horizontal radius in pixels for a chart area of width x height pixels on
// pixels `ratio` (Xasp / Yasp) as wide as high. The vertical radius is
// radius * ratio, so the pie is round on the screen:
//   R = nearest(height / 2.35 / ratio), or nearest(width / 2.35) when
//   width * ratio < height. Never negative.
int PieRadius(Real width, Real height, Real ratio);

// The radius once any sector is pulled out: nearest(R / (1 + explodeFactor)).
// A factor of -1 or below leaves the radius as it is.
int ExplodedRadius(int radius, Real explodeFactor);

// A sector in whole degrees anticlockwise from 3 o'clock.
struct SectorSpan {
  int Start = 0;
  int End = 0;
  bool operator==(const SectorSpan&) const = default;
};

// From the cumulative angles before and after a sector (degrees, real):
// Start = nearest(prev) capped at 359, End = nearest(angle) capped at 360.
SectorSpan SectorAngles(Real prev, Real angle);

// The middle direction of a sector in radians: (Start + End) / 2 degrees.
Real SectorMiddle(SectorSpan span);

struct PixelOffset {
  int X = 0;
  int Y = 0;
  bool operator==(const PixelOffset&) const = default;
};

// How far an exploded sector's centre moves from the pie's centre:
//   X = nearest(R * cos(middle) / ratio * factor) to the right,
//   Y = -nearest(R * sin(middle) * factor) (upwards is negative y).
PixelOffset ExplodeOffset(int radius, Real middle, Real ratio, Real factor);

// Side of a legend colour box: (charHeight * 5) div 4, 10 for the 8-pixel font.
int LegendBoxSize(int charHeight);

// Top of legend row `row` (from 1): boxTop + (boxSize + 2) * row. 64-bit, as a
// host may report very many rows.
std::int64_t LegendRowY(int boxTop, int boxSize, std::int64_t row);

// A legend row is drawn only when its box ends above the window's bottom.
bool LegendRowFits(std::int64_t rowY, int boxSize, int winBottom);

// The share value / sum in percent with one decimal, rounded half up, at least
// three characters wide: 0.25 of the total gives "25.0", all of it "100.0".
std::string PercentText(Real value, Real sum);

// The total as the total line shows it: RealToText(sum) when its decimal
// exponent lies in -6..6, else scientific notation in 12 characters
// (" 1.23457E+07").
std::string PieSumText(Real sum);

// A total the pie can be drawn from: positive and finite. The chart reports a
// total past the largest real as too large and any other unusable one as
// error 16, "Sum = 0".
bool PieSumUsable(Real sum);

}  // namespace lumaplot::charts
