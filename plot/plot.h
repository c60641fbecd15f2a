// Plot: every column of Y against the matching column of X (or X's only
// column), then the plot menu.
#pragma once

#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {

// Checks the column and row counts (fatal 13 "Invalid number of columns", 14
// "Invalid number of rows" from "Plot"), finds the limits (FindExtremes with
// PairedExtremes, else FindLimits; also while HoldPlot is set), records the
// data in PlotX / PlotY and runs PlotMenu(DrawPlot). Returns when the user
// chooses Continue, or right after drawing when StatusLineOn is false.
// x and y must stay valid until Plot returns.
void Plot(const void* x, const void* y);

template <typename X, typename Y>
void Plot(X& x, Y& y) {
  Plot(DataAddress(x), DataAddress(y));
}

// Draws the current plot from PlotX / PlotY: "Plotting..." in the status line,
// the cleared window with frame and title, the axes, then curve after curve
// (line, then markers) with the attributes CurveColor, MarkerColor,
// CurveWidth, CurveStyle and MarkerType of each curve number, asked in that
// order. Sets Redrawable to not HoldPlot.
void DrawPlot();

}  // namespace lumaplot
