/*
 * Validates the two data sets, settles the axis limits and hands DrawPlot to the menu, which calls
 * it for the first drawing and for later redraws. DrawPlot takes no arguments, so the data
 * addresses reach it through PlotX and PlotY, which Plot fills first.
 */
#include "lumaplot/plot/plot.h"

#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/curves.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot_menu.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {

void Plot(const void* x, const void* y) {
  const std::int32_t colsX = NColX(x);
  const std::int32_t colsY = NColY(y);
  // Three Y columns go with three X columns or with one.
  if (colsY != colsX && colsX != 1) NewError(true, "Plot", "", ErrColumnCount);
  for (std::int32_t k = 1; k <= colsY; ++k) {
    const std::int32_t xc = colsX == 1 ? 1 : k;
    // A single X column is compared with every Y column, so all of them need its row count.
    if (NRowY(y, k) != NRowX(x, xc)) NewError(true, "Plot", "", ErrRowCount);
  }

  PlotX = x;
  PlotY = y;
  if (PairedExtremes) {
    FindExtremes(XMin, XMax, x, y, NColX, NColY, NRowX, NRowY, GetMX, GetMY);
    // The roles are swapped here, so a Y value counts only where X has a partner.
    FindExtremes(YMin, YMax, y, x, NColY, NColX, NRowY, NRowX, GetMY, GetMX);
  } else {
    FindLimits(XMin, XMax, x, 1, colsX, NRowX, GetMX);
    FindLimits(YMin, YMax, y, 1, colsY, NRowY, GetMY);
  }
  PlotMenu(DrawPlot);
}

void DrawPlot() {
  Redrawable = !HoldPlot;  // a picture drawn over another cannot be rebuilt
  if (StatusLineOn) StatusMessage(2, "Plotting...", MessageAttr);
  ClearPlotWindow();
  DrawAxes();

  const std::int32_t curves = NColY(PlotY);
  for (std::int32_t k = 1; k <= curves; ++k) {
    const Byte lineColor = CurveColor(k);
    const Byte markerColor = MarkerColor(k);
    const Byte width = CurveWidth(k);
    const Byte style = CurveStyle(k);
    const Byte marker = MarkerType(k);
    const std::int32_t xc = NColX(PlotX) == 1 ? 1 : k;
    DrawCurveLine(xc, k, lineColor, width, style);
    DrawCurveMarkers(xc, k, marker, markerColor);
  }
}

}  // namespace lumaplot
