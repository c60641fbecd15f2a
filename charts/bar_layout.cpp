/*
 * Turns the value range and the plot settings into the pixel geometry of a grouped bar chart. The
 * axis comes first, because the automatic left margin measures its tick labels; the box left by
 * the margins then gives the scales for bars and ticks. The zero row is looked up in the finished
 * ticks, so bars start on the drawn zero line.
 */
#include "lumaplot/charts/bar_layout.h"

#include <algorithm>

#include "lumaplot/charts/chart_math.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot::charts {

namespace {
constexpr int FactorMarkChars = 3;  // room the " x10" factor mark needs left of the axis
}  // namespace

// Bars grow from zero, so the range must contain it: limits 2 to 9 become 0 to 9. The widened
// limits stay in the globals.
BarAxis RangeBarAxis() {
  if (YMin > 0) YMin = 0;
  if (YMax < 0) YMax = 0;
  BarAxis a;
  Range(YMin, YMax, YDigits, YIntervals, YMinOnTick, YMaxOnTick, a.Span, a.Step, a.FirstTick, a.Top,
        a.Factor, a.Tail, a.Intervals);
  return a;
}

BoxMargins BarChartMargins(const BarAxis& axis, bool anyCategoryLabel) {
  BoxMargins m;
  if (TopMargin != AutomaticSetting) {
    m.Top = TopMargin * CharHeight;
  } else {
    m.Top = 2 * CharHeight + (PlotTitle.empty() ? 0 : CharHeight / 2);
  }

  if (BottomMargin != AutomaticSetting) {
    m.Bottom = BottomMargin * CharHeight;
  } else {
    int b = anyCategoryLabel ? 2 * CharHeight : 0;
    if (!XLabel.empty()) b += 2 * CharHeight;
    m.Bottom = b == 0 ? 3 * CharHeight / 2 : b + CharHeight / 2;
  }

  if (LeftMargin != AutomaticSetting) {
    m.Left = LeftMargin * CharWidth;
  } else {
    // Width in characters of what stands left of the axis: the factor mark
    // and the horizontal Y label on the top line, the tick labels below.
    int chars = axis.Factor != 1 ? FactorMarkChars : 0;
    if (!VerticalYLabel) {
      const int label = static_cast<int>(YLabel.size());
      // The label and the mark share one line: "Volts" with a factor needs 3 + 1 + 5 = 9
      // characters.
      chars = chars == 0 ? label : chars + 1 + label;
    }
    for (int k = 0; k <= axis.Intervals; ++k) {
      const auto len = RealToText((axis.Top - k * axis.Step) / axis.Factor).size();
      chars = std::max(chars, static_cast<int>(len));
    }
    m.Left = chars * CharWidth + 2 * CharWidth;
    if (!YLabel.empty() && VerticalYLabel) m.Left += 2 * CharWidth;
  }

  m.Right = RightMargin != AutomaticSetting ? RightMargin * CharWidth : 2 * CharWidth;
  return m;
}

// Gaps lie only between groups. A box 560 wide with 2 series, 5 categories and gap 1 has 10 + 4 =
// 14 slots of 40 pixels; GroupPitch then gives 120, and BarLeft puts series 2 of category 3 at 40
// + 240 = 280.
Real BarUnit(int boxWidth, std::int32_t series, std::int32_t categories, Real barGap) {
  const Real slots = static_cast<Real>(series) * categories + (categories - 1.0) * barGap;
  return boxWidth / slots;
}

bool BarUnitUsable(Real unit) { return unit >= MinBarUnit; }

Real GroupPitch(Real unit, std::int32_t series, Real barGap) {
  return series * unit + unit * barGap;
}

int BarLeft(Real unit, Real pitch, std::int32_t series, std::int32_t category) {
  return Nearest((series - 1.0) * unit + (category - 1.0) * pitch);
}

int ThinBarOffset(Real unit) { return Nearest((unit - 1.5) / 2); }

// Unlike BarLeft, this includes boxLeft, since labels are drawn in whole-screen coordinates.
int CategoryLabelX(int boxLeft, Real unit, Real pitch, std::int32_t series, std::int32_t category) {
  return Nearest(boxLeft + (category - 1.0) * pitch + series * unit / 2);
}

std::vector<BarTick> BarTicks(const BarAxis& axis, int boxTop, int tailPix, Real yScale) {
  std::vector<BarTick> ticks;
  // A negative interval count would turn into a huge size without the max.
  ticks.reserve(static_cast<std::size_t>(std::max(axis.Intervals, 0)) + 1);
  const bool markAbove = axis.Factor != 1 || !VerticalYLabel;
  Real labelValue = axis.Top / axis.Factor;
  for (int k = 0; k <= axis.Intervals; ++k) {
    BarTick tick;
    // The top label is left empty when the line above the axis is in use and the tail is too short
    // to keep them apart.
    if (!(k == 0 && markAbove && CharHeight > tailPix)) tick.Text = RealToText(labelValue);
    tick.Y = boxTop + tailPix + Nearest(k * axis.Step * yScale);
    ticks.push_back(std::move(tick));
    labelValue -= axis.Step / axis.Factor;
  }
  return ticks;
}

// The row is relative to the box. A top tick at zero may have lost its text, in which case
// YToPixel supplies the row.
int BarZeroRow(const std::vector<BarTick>& ticks, int boxTop) {
  int row = 0;
  bool found = false;
  for (const BarTick& t : ticks) {
    if (t.Text == "0") {
      row = t.Y - boxTop;
      found = true;
    }
  }
  return found ? row : YToPixel(0);
}

}  // namespace lumaplot::charts
