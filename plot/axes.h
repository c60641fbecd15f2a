// The axes of a plot: layout of the axes box inside the plot window, square
// scaling, box, ticks, tick labels, grid, power-of-ten factor marks and axis
// labels, and the world-to-pixel transformation that curves, markers, charts
// and function windows use.
//
// Coordinates: BoxLeft..BoxBottom are screen pixels; XToPixel / YToPixel give
// pixels relative to the box's top-left corner (callers set the viewport to the
// box, or add BoxLeft / BoxTop themselves).
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"
#include "lumaplot/plot/settings.h"

namespace lumaplot {

// Lays out and draws the axes for XMin..XMax x YMin..YMax in the plot window
// and sets BoxLeft..BoxBottom, XLeft, YTop, XScale, YScale (and, in square
// plots, the adjusted limits). Does nothing while HoldPlot is set, so an
// overlaid plot keeps the first plot's box and scaling. Leaves the viewport at
// the whole screen. Range errors (code 33) end the program.
void DrawAxes();

// Round half away from zero, clamped to the 16-bit range (NaN gives -32768).
// Truncation and the exact fraction r - t keep this free of a library call,
// and the fraction is tested without a branch: along a curve it is as good
// as random. Inline, because curves call it twice a point.
inline std::int16_t RoundToPixel(Real r) {
  if (!(r > -32768.0)) return -32768;
  if (r >= 32767.0) return 32767;
  const int t = static_cast<int>(r);
  const Real f = r - t;
  const int rounded = t + int(f >= 0.5) - int(f <= -0.5);
  return static_cast<std::int16_t>(rounded > 32767 ? 32767 : rounded < -32768 ? -32768 : rounded);
}

// (v - XLeft) * XScale, rounded: the pixel column relative to BoxLeft.
// Points far outside the limits are clamped to the 16-bit range, so they land
// outside any clipped viewport.
inline std::int16_t XToPixel(Real v) { return RoundToPixel((v - XLeft) * XScale); }

// (YTop - v) * YScale, rounded and clamped likewise: the pixel row relative to
// BoxTop, growing downwards.
inline std::int16_t YToPixel(Real v) { return RoundToPixel((YTop - v) * YScale); }

// Writes s as a column of characters centred on y, starting no higher than
// WinTop: character i (from 1) at (x, top + (i - 1) * CharHeight). Sets the
// text justification to left, top.
void VerticalText(int x, int y, const std::string& s);

}  // namespace lumaplot
