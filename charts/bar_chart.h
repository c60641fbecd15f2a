// The bar chart: every column of the host's data as a series of vertical bars,
// grouped by row (row i is a category labelled GetLabel(i)), rising or hanging
// from the zero line of a value axis on the left.
#pragma once

#include <cstdint>

#include "lumaplot/charts/chart_labels.h"
#include "lumaplot/platform/types.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {

// [SECTION] Settings
inline Real BarGap = 0.0;      // space between neighbouring category groups, in bar widths
inline bool ThickBars = true;  // filled outlined boxes; false: 3-pixel lines mid-slot

// [SECTION] Routines

// Draws m (NColY(m) series of NRowY(m, 1) categories) as grouped bars and runs
// the plot menu; returns when the user chooses Continue (at once after drawing
// when StatusLineOn is false). Series j takes FillPattern(j) and CurveColor(j).
// Fatal errors: 23 "Different number of elements in columns" from "BarChart"
// (before anything is drawn); 6 / 7 from "FindLimits"; 33 from "Range"; 18
// "Too many bars" from "BarChart" when a bar would be narrower than 3 pixels
// (after the window is cleared).
void BarChart(const void* m);

template <typename M>
void BarChart(M& m) {
  BarChart(DataAddress(m));
}

// The drawing routine that BarChart hands to PlotMenu: repaints the chart of
// PlotY with the limits BarChart found (widened to include zero).
void DrawBarChart();

}  // namespace lumaplot
