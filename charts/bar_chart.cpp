#include "lumaplot/charts/bar_chart.h"

#include <cmath>
#include <string>

#include "lumaplot/charts/bar_layout.h"
#include "lumaplot/charts/chart_math.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot_menu.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {

namespace {

constexpr std::size_t YGridStyle = 9;  // entry of LineStyles: the dotted Y grid

bool AnyCategoryLabel(std::int32_t categories) {
  for (std::int32_t i = 1; i <= categories; ++i) {
    if (!ChartLabel(i).empty()) return true;
  }
  return false;
}

// The value axis: box, ticks with grid and labels, factor mark and Y label.
void DrawValueAxis(const std::vector<charts::BarTick>& ticks, const charts::BarAxis& axis) {
  SetColor(AxisColor);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  Rectangle(BoxLeft, BoxTop, BoxRight, BoxBottom);
  SetTextJustify(LeftText, TopText);
  for (const charts::BarTick& tick : ticks) {
    SetLineStyle(UserBitLn, LineStyles[YGridStyle], NormWidth);
    if (GridOn) Line(BoxLeft, tick.Y, BoxRight, tick.Y);
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(BoxLeft, tick.Y, BoxLeft + TickLength, tick.Y);
    OutTextXY(BoxLeft - CharWidth - TextWidth(tick.Text), tick.Y - CharHeight / 2, tick.Text);
  }

  // The factor " x10" with its exponent raised after it, and the horizontal
  // Y label before it, on one line above the axis.
  if (axis.Factor != 1 || !VerticalYLabel) {
    std::string mark;
    if (axis.Factor != 1) {
      OutTextXY(BoxLeft - CharWidth, BoxTop - CharHeight - 1, RealToText(DecExponent(axis.Factor)));
      mark = " x10";
    }
    if (!VerticalYLabel) mark = YLabel + mark;
    OutTextXY(BoxLeft - CharWidth - TextWidth(mark), BoxTop - CharHeight / 2, mark);
  }
  if (!YLabel.empty() && VerticalYLabel) {
    VerticalText(WinLeft + CharWidth, (WinBottom - WinTop) / 2 + WinTop, YLabel);
  }
}

}  // namespace

void BarChart(const void* m) {
  const std::int32_t rows = NRowY(m, 1);
  const std::int32_t columns = NColY(m);
  for (std::int32_t j = 2; j <= columns; ++j) {
    if (NRowY(m, j) != rows) NewError(true, "BarChart", "", ErrColumnLengths);
  }
  PlotY = m;
  FindLimits(YMin, YMax, m, 1, columns, NRowY, GetMY);
  Redrawable = true;
  PlotMenu(DrawBarChart);
}

void DrawBarChart() {
  using namespace charts;
  const void* m = PlotY;
  if (StatusLineOn) StatusMessage(2, "Drawing bars...", MessageAttr);
  ClearPlotWindow();

  const BarAxis axis = RangeBarAxis();
  const std::int32_t series = NColY(m);
  const std::int32_t categories = NRowY(m, 1);
  const BoxMargins margins = BarChartMargins(axis, AnyCategoryLabel(categories));
  BoxTop = WinTop + margins.Top;
  BoxBottom = WinBottom - margins.Bottom;
  BoxLeft = WinLeft + margins.Left;
  BoxRight = WinRight - margins.Right;
  YScale = (BoxBottom - BoxTop) / axis.Span;
  const int tailPix = Nearest(axis.Tail * YScale);

  const Real unit = BarUnit(BoxRight - BoxLeft, series, categories, BarGap);
  if (!BarUnitUsable(unit)) NewError(true, "BarChart", "", ErrTooManyBars);
  const Real pitch = GroupPitch(unit, series, BarGap);
  // Margins taller than a small cell leave no box: an axis laid out upside
  // down would spill into the cells above, so the cell keeps only its frame.
  if (BoxBottom < BoxTop) return;

  const std::vector<BarTick> ticks = BarTicks(axis, BoxTop, tailPix, YScale);
  DrawValueAxis(ticks, axis);
  SetTextJustify(CenterText, TopText);
  // The X label stands a character width (not height) above the window's bottom.
  if (!XLabel.empty())
    OutTextXY((WinRight - WinLeft) / 2 + WinLeft, WinBottom - 2 * CharWidth, XLabel);
  for (std::int32_t i = 1; i <= categories; ++i) {
    OutTextXY(CategoryLabelX(BoxLeft, unit, pitch, series, i), BoxBottom + CharHeight,
              ChartLabel(i));
  }

  YTop = axis.Top + axis.Tail;
  const int zeroRow = BarZeroRow(ticks, BoxTop);

  SetViewPort(BoxLeft, BoxTop, BoxRight, BoxBottom, ClipOn);
  SetLineStyle(SolidLn, 0, ThickBars ? NormWidth : ThickWidth);
  const int barWidth = Nearest(unit);
  const int thinOffset = ThinBarOffset(unit);
  for (std::int32_t j = 1; j <= series; ++j) {
    const int color = MapColor(CurveColor(j));
    SetFillStyle(FillPattern(j), color);
    SetColor(color);
    for (std::int32_t i = 1; i <= categories; ++i) {
      const Real value = GetMY(m, i, j);
      // A value that is no number has no height; infinities end at the box edge.
      if (std::isnan(value)) continue;
      const int x = BarLeft(unit, pitch, j, i);
      const int top = YToPixel(value);
      if (ThickBars) {
        Bar(x, zeroRow, x + barWidth - 1, top);
        Rectangle(x, zeroRow, x + barWidth - 1, top);
      } else {
        Line(x + thinOffset, zeroRow, x + thinOffset, top);
      }
    }
  }
}

}  // namespace lumaplot
