// The pie chart: one column of the host's data as a pie, one sector per row
// sized by the row's share of the column's absolute total, with a legend of
// colour boxes, labels (GetLabel) and percentages right of the pie.
#pragma once

#include <cstdint>

#include "lumaplot/charts/chart_labels.h"
#include "lumaplot/platform/types.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {

// [SECTION] Settings and state
inline ByteSet ExplodedSectors;       // sector numbers drawn pulled out of the pie; empty
inline Real ExplodeFactor = 0.25;     // pull-out distance, fraction of the pie radius
inline std::int32_t ChartColumn = 0;  // matrix column of the current pie chart or histogram

// [SECTION] Routines

// Draws column `column` of m as a pie and runs the plot menu; returns when the
// user chooses Continue (at once after drawing when StatusLineOn is false).
// Data are read through NRowY and GetMY; sector i takes FillPattern(i) and
// CurveColor(i). A value that is NaN or infinite is missing, as in every
// drawing routine: its row gets no sector and no legend row (the other rows
// keep their places). Fatal errors from "PieChart": 17 "Too many elements"
// (more than 255 rows, before anything is drawn), 16 "Sum = 0" (the absolute
// values of the rows present add up to 0; after the window is cleared), and
// "* Fatal error * PieChart * Sum too large" when they add up past the
// largest real.
void PieChart(const void* m, std::int32_t column);

template <typename M>
void PieChart(M& m, std::int32_t column) {
  PieChart(DataAddress(m), column);
}

// The drawing routine that PieChart hands to PlotMenu: repaints the pie of
// PlotY's column ChartColumn, reading the data afresh.
void DrawPieChart();

}  // namespace lumaplot
