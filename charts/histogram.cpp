/*
 * Counts one data column into classes once, then draws bars from the stored result. Hist must fill
 * ClassCounts and the axis limits before PlotMenu receives DrawHistogram, which takes its scale
 * and bar heights from that shared state.
 */
#include "lumaplot/charts/histogram.h"

#include "lumaplot/charts/chart_math.h"
#include "lumaplot/charts/histogram_classes.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot_menu.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {

void Hist(const void* m, std::int32_t column) {
  if (NColY(m) < column) NewError(true, "Hist", "", ErrInvalidColumn);
  ChartColumn = column;
  PlotY = m;
  FindLimits(XMin, XMax, m, column, column, NRowY, GetMY);
  YMin = 0;
  // Counting needs the XMin and XMax that FindLimits has just set; its result, the largest count,
  // becomes the top of the Y axis.
  YMax =
      charts::CountClasses(m, column, XMin, XMax, charts::ClassesInUse(HistClasses), ClassCounts);
  Redrawable = true;
  PlotMenu(DrawHistogram);
}

void DrawHistogram() {
  using charts::Nearest;
  ClearPlotWindow();
  DrawAxes();

  const int classes = charts::ClassesInUse(HistClasses);
  const int x0 = XToPixel(XMin);
  const Real classWidth = static_cast<Real>(XToPixel(XMax) - x0) / classes;
  SetLineStyle(SolidLn, 0, NormWidth);
  SetFillStyle(FillPattern(ChartColumn), MapColor(CurveColor(1)));
  SetColor(MapColor(MarkerColor(ChartColumn)));
  // Margins larger than a small cell leave no box to draw the bars in.
  if (BoxBottom < BoxTop || BoxRight < BoxLeft) return;
  SetViewPort(BoxLeft, BoxTop, BoxRight, BoxBottom, ClipOn);

  const int zeroRow = YToPixel(0);
  for (int c = 1; c <= classes; ++c) {
    const int x1 = x0 + Nearest((c - 1) * classWidth);
    // Ends one pixel before the next class starts: with classes 10 pixels wide, class 1 covers x0
    // to x0 + 9 and class 2 begins at x0 + 10.
    const int x2 = x0 + Nearest(c * classWidth) - 1;
    const int top = YToPixel(ClassCounts[c]);
    Bar(x1, zeroRow, x2, top);
    Rectangle(x1, zeroRow, x2, top);
  }
}

}  // namespace lumaplot
