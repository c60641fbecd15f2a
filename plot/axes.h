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

// Round half away from zero, for |r| below 2^31. Truncation and the exact
// fraction r - t keep this free of a library call, and the fraction is tested
// without a branch: along a curve it is as good as random. Inline, because
// curves call it twice a point.
inline int RoundHalfAway(Real r) {
  const int t = static_cast<int>(r);
  const Real f = r - t;
  return t + int(f >= 0.5) - int(f <= -0.5);
}

// The 16-bit range of pixels, where a position rounds to its exact pixel.
inline constexpr Real PixelRangeLow = -32768.0;
inline constexpr Real PixelRangeHigh = 32767.0;

// False for NaN too.
inline bool InPixelRange(Real p) { return p >= PixelRangeLow && p <= PixelRangeHigh; }

// Round half away from zero, clamped to the 16-bit range (NaN gives -32768).
inline std::int16_t RoundToPixel(Real r) {
  if (!(r > PixelRangeLow)) return -32768;
  if (r >= PixelRangeHigh) return 32767;
  return static_cast<std::int16_t>(RoundHalfAway(r));
}

// (v - XLeft) * XScale: the position of X value v in pixels from BoxLeft,
// before rounding.
inline Real XToPosition(Real v) { return (v - XLeft) * XScale; }

// (YTop - v) * YScale: the position of Y value v in pixels from BoxTop,
// growing downwards, before rounding.
inline Real YToPosition(Real v) { return (YTop - v) * YScale; }

// XToPosition rounded: the pixel column relative to BoxLeft. Points far
// outside the limits are clamped to the 16-bit range, so they land outside any
// clipped viewport (a marker there is not drawn); lines to them must not use
// the clamped pixel, see ClipToPixelRange.
inline std::int16_t XToPixel(Real v) { return RoundToPixel(XToPosition(v)); }

// YToPosition rounded and clamped likewise: the pixel row relative to BoxTop.
inline std::int16_t YToPixel(Real v) { return RoundToPixel(YToPosition(v)); }

// A position in pixels relative to the box corner, before rounding.
struct PixelPosition {
  Real X = 0, Y = 0;
  bool operator==(const PixelPosition&) const = default;
};

// Clips the segment from a to b (positions of present points, possibly huge
// or infinite) to the square of the 16-bit pixel range, keeping its
// direction, so that a line to a point far outside the box still leaves the
// box at its true slope; clamping the end instead would turn it towards a
// corner of the range. An end inside the range is left exactly as it is, so
// segments that lie within it keep their pixels. False when no part of the
// segment lies inside.
bool ClipToPixelRange(PixelPosition& a, PixelPosition& b);

// Writes s as a column of characters centred on y, starting no higher than
// WinTop: character i (from 1) at (x, top + (i - 1) * CharHeight). Sets the
// text justification to left, top.
void VerticalText(int x, int y, const std::string& s);

}  // namespace lumaplot
