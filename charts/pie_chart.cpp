/*
 * Draws one data column as a pie with a legend, in two passes over the rows. PieChart stores the
 * data address and column in shared state and hands DrawPieChart to the plot menu. The first pass
 * adds up the absolute values, and the second turns each into a sector and a legend row, so the
 * total must be known and usable before a sector is drawn.
 */
#include "lumaplot/charts/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lumaplot/charts/pie_layout.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/plot_menu.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {

namespace {

constexpr std::int32_t MaxSectors = 255;
constexpr int LegendStripChars = 12;  // colour box 3, gap 2, percentage up to 7 (" 100.0%")
constexpr int LegendBoxChars = 3;
constexpr int LegendLabelChars = 5;  // from the strip's left edge to the label column

// The line of a pie whose values are each finite but add up past the largest real.
constexpr const char* SumTooLargeLine = "* Fatal error * PieChart * Sum too large";

// A value that is no number or infinite is a missing value: no sector, no
// legend row. Others count by their size.
bool Present(Real v) { return std::isfinite(v); }

}  // namespace

void PieChart(const void* m, std::int32_t column) {
  // Checked before the shared plot state is changed.
  if (NRowY(m, column) > MaxSectors) NewError(true, "PieChart", "", ErrTooManyElements);
  PlotY = m;
  ChartColumn = column;
  Redrawable = true;
  PlotMenu(DrawPieChart);
}

void DrawPieChart() {
  using namespace charts;
  const void* m = PlotY;
  if (StatusLineOn) StatusMessage(2, "Drawing pie chart...", MessageAttr);
  ClearPlotWindow();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);

  // Chart area: the window less the title strip, the total line and the legend.
  BoxTop = PlotTitle.empty() ? WinTop : WinTop + 2 * CharHeight;
  BoxBottom = XLabel.empty() ? WinBottom : WinBottom - 3 * CharHeight;
  BoxLeft = WinLeft;
  const std::int32_t n = std::max<std::int32_t>(NRowY(m, ChartColumn), 0);
  int labelWidth = 0;
  // Measures the same cut text that the legend writes; the widest label decides how much width is
  // left for the pie.
  for (std::int32_t i = 1; i <= n; ++i) labelWidth = std::max(labelWidth, TextWidth(ChartLabel(i)));
  BoxRight = WinRight - LegendStripChars * CharWidth - labelWidth;

  SetColor(AxisColor);
  SetLineStyle(SolidLn, 0, NormWidth);
  int xasp = 1, yasp = 1;
  GetAspectRatio(xasp, yasp);
  const Real ratio = static_cast<Real>(xasp) / yasp;
  const int boxSize = LegendBoxSize(CharHeight);

  const int width = BoxRight - BoxLeft;
  const int height = BoxBottom - BoxTop;
  int radius = PieRadius(width, height, ratio);
  // Shrinking leaves room for the pull-out: radius 100 with factor 0.25 becomes 80, and a shift of
  // 20 brings the outer edge back to 100.
  if (!ExplodedSectors.Empty()) radius = ExplodedRadius(radius, ExplodeFactor);
  const int cx = width / 2 + BoxLeft;
  const int cy = height / 2 + BoxTop;

  Real sum = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const Real value = GetMY(m, i, ChartColumn);
    if (Present(value)) sum += std::abs(value);
  }
  // Must come before PieSumUsable, which also refuses an infinite total and would have it reported
  // as a zero sum.
  if (std::isinf(sum)) NewError(true, "PieChart", SumTooLargeLine, FirstCallerCode);
  if (!PieSumUsable(sum)) NewError(true, "PieChart", "", ErrSumZero);

  if (!XLabel.empty()) {
    SetTextJustify(CenterText, TopText);
    OutTextXY(width / 2 + BoxLeft, WinBottom - 2 * CharWidth,
              XLabel + " 100 % = " + PieSumText(sum));
  }

  const int legendLeft = BoxRight + LegendLabelChars * CharWidth;
  Real prev = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const Real read = GetMY(m, i, ChartColumn);
    if (!Present(read)) continue;
    SetFillStyle(FillPattern(i), MapColor(CurveColor(i)));
    const Real value = std::abs(read);
    // The running angle stays unrounded, so rounding errors do not add up and neighbours share an
    // edge. Values 1 and 3 give 90 and then 270 + 90 = 360.
    const Real angle = value / sum * 360 + prev;
    const SectorSpan span = SectorAngles(prev, angle);
    PixelOffset shift;
    if (ExplodedSectors.Contains(i)) {
      shift = ExplodeOffset(radius, SectorMiddle(span), ratio, ExplodeFactor);
    }
    PieSlice(cx + shift.X, cy + shift.Y, span.Start, span.End, radius);

    SetTextJustify(LeftText, TopText);
    const std::int64_t rowY = LegendRowY(BoxTop, boxSize, i);
    // Compared in 64 bits before the cast to int below, so a very large row number cannot wrap
    // back into the window.
    if (LegendRowFits(rowY, boxSize, WinBottom)) {
      const int y = static_cast<int>(rowY);
      Bar(BoxRight, y, BoxRight + LegendBoxChars * CharWidth, y + boxSize);
      Rectangle(BoxRight, y, BoxRight + LegendBoxChars * CharWidth, y + boxSize);
      OutTextXY(legendLeft, y + 2, ChartLabel(i));
      // Five characters before the label and up to seven here use the 12 reserved in
      // LegendStripChars.
      OutTextXY(legendLeft + labelWidth, y + 2, " " + PercentText(value, sum) + "%");
    }
    prev = angle;
  }
}

}  // namespace lumaplot
