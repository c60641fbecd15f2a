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

#include "platform/types.h"

namespace lumaplot {

// Lays out and draws the axes for XMin..XMax x YMin..YMax in the plot window
// and sets BoxLeft..BoxBottom, XLeft, YTop, XScale, YScale (and, in square
// plots, the adjusted limits). Does nothing while HoldPlot is set, so an
// overlaid plot keeps the first plot's box and scaling. Leaves the viewport at
// the whole screen. Range errors (code 33) end the program.
void DrawAxes();

// (v - XLeft) * XScale, rounded half away from zero: the pixel column relative
// to BoxLeft. Results beyond the 16-bit range are clamped to it (NaN gives
// -32768), so far-away points land outside any clipped viewport.
std::int16_t XToPixel(Real v);

// (YTop - v) * YScale, rounded and clamped likewise: the pixel row relative to
// BoxTop, growing downwards.
std::int16_t YToPixel(Real v);

// Writes s as a column of characters centred on y, starting no higher than
// WinTop: character i (from 1) at (x, top + (i - 1) * CharHeight). Sets the
// text justification to left, top.
void VerticalText(int x, int y, const std::string& s);

}  // namespace lumaplot
