// The frequency histogram: one column of the host's data counted into
// HistClasses classes of equal width between its smallest and largest value,
// each class drawn as a filled bar as high as its count.
#pragma once

#include <cstdint>

#include "lumaplot/charts/pie_chart.h"  // ChartColumn
#include "lumaplot/platform/types.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {

// [SECTION] Settings and state
inline Byte HistClasses = 16;  // number of classes, 1..100; 0 counts as 1, above 100 as 100
inline OneBased<std::int32_t, 100> ClassCounts;  // counts of the current histogram, 1..HistClasses

// [SECTION] Routines

// Counts column `column` of m into classes and draws the histogram, then runs
// the plot menu; returns when the user chooses Continue (at once after drawing
// when StatusLineOn is false). XMin..XMax become the data range (or the manual
// limits of Axis), YMin..YMax 0..largest count. MissingValue entries, values
// that are not finite and values outside manual X limits are not counted.
// Bars: fill FillPattern(column) in CurveColor(1), outline MarkerColor(column).
// Fatal errors: 29 "Invalid column number" from "Hist" (column above NColY,
// before anything is drawn); 6 / 7 from "FindLimits"; 33 from "Range" when
// manual X limits leave every value out.
void Hist(const void* m, std::int32_t column);

template <typename M>
void Hist(M& m, std::int32_t column) {
  Hist(DataAddress(m), column);
}

// The drawing routine that Hist hands to PlotMenu: draws the stored counts
// with the axes of the plot engine, without counting anew.
void DrawHistogram();

}  // namespace lumaplot
