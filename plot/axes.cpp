// DrawAxes in steps:
//   1. both axes through Range;
//   2. margins from the texts that will be written, the box and the scales;
//   3. square adjustment (one axis's scale from the other's, that axis re-ranged);
//   4. box, X ticks / grid / labels, X factor mark, Y ticks / grid / labels, the
//      mark above the Y axis, the axis labels;
//   5. the transformation XLeft / YTop.
#include "lumaplot/plot/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

// The seven working values of one axis, as Range gives them.
struct AxisLayout {
  Real Span = 1, Step = 1, FirstTick = 0, LastTick = 1, Factor = 1, Tail = 0;
  int Intervals = 1;
};

AxisLayout RangeOf(Real lo, Real hi, Byte digits, Byte maxIntervals, bool minOnTick,
                   bool maxOnTick) {
  AxisLayout r;
  Range(lo, hi, digits, maxIntervals, minOnTick, maxOnTick, r.Span, r.Step, r.FirstTick, r.LastTick,
        r.Factor, r.Tail, r.Intervals);
  return r;
}

// The label texts of the ticks, from the last tick downwards, as DrawAxes
// writes them (before any suppression).
template <typename Visit>
void ForEachTickLabel(const AxisLayout& axis, Visit visit) {
  Real v = axis.LastTick / axis.Factor;
  for (int k = 0; k <= axis.Intervals; ++k) {
    visit(k, RealToText(v));
    v -= axis.Step / axis.Factor;
  }
}

bool HasFactor(const AxisLayout& axis) { return axis.Factor != 1.0; }

std::string ExponentText(const AxisLayout& axis) { return RealToText(DecExponent(axis.Factor)); }

int TopMarginPx() {
  if (TopMargin != AutomaticSetting) return TopMargin * CharHeight;
  return 2 * CharHeight + (PlotTitle.empty() ? 0 : CharHeight / 2);
}

int BottomMarginPx() {
  if (BottomMargin != AutomaticSetting) return BottomMargin * CharHeight;
  return 2 * CharHeight + CharHeight / 2 + (XLabel.empty() ? 0 : 2 * CharHeight);
}

int LeftMarginPx(const AxisLayout& y) {
  if (LeftMargin != AutomaticSetting) return LeftMargin * CharWidth;
  int w = 0;
  ForEachTickLabel(y, [&](int, const std::string& s) { w = std::max(w, int(s.size())); });
  if (HasFactor(y)) w = std::max(w, 3);
  if (!VerticalYLabel) w = std::max(w, int(YLabel.size()) + (HasFactor(y) ? 4 : 0));
  int px = w * CharWidth + 2 * CharWidth;
  if (!YLabel.empty() && VerticalYLabel) px += 2 * CharWidth;
  return px;
}

int RightMarginPx(const AxisLayout& x) {
  if (RightMargin != AutomaticSetting) return RightMargin * CharWidth;
  if (HasFactor(x)) return TextWidth(ExponentText(x)) + CharWidth;
  return TextWidth(RealToText(x.LastTick)) / 2 + CharWidth;
}

Real SquareAspect() {
  if (AspectRatio != MissingValue) return AspectRatio;
  int xasp = 1, yasp = 1;
  GetAspectRatio(xasp, yasp);
  return yasp != 0 ? Real(xasp) / yasp : 1.0;
}

// The limits and settings of the axis that square scaling recomputes.
struct SquaredAxis {
  Real& Min;
  Real& Max;
  Byte Digits, Intervals;
  bool MinOnTick, MaxOnTick;
};

// Refits the axis to the given length (box size / new scale), keeping its
// minimum or its maximum, then re-ranges it shifted so that the on-tick end
// keeps its tick while the length stays the same.
AxisLayout Refit(const SquaredAxis& a, Real length, bool keepMin) {
  AxisLayout r;
  if (keepMin) {
    a.Max = length + a.Min;
    r = RangeOf(a.Min, a.Max, a.Digits, a.Intervals, a.MinOnTick, false);
    if (a.MinOnTick)
      r = RangeOf(r.FirstTick, a.Max - (a.Min - r.FirstTick), a.Digits, a.Intervals, a.MinOnTick,
                  false);
  } else {
    a.Min = a.Max - length;
    r = RangeOf(a.Min, a.Max, a.Digits, a.Intervals, false, a.MaxOnTick);
    if (a.MaxOnTick)
      r = RangeOf(a.Min + (r.LastTick - a.Max), r.LastTick, a.Digits, a.Intervals, false,
                  a.MaxOnTick);
  }
  return r;
}

// One axis's scale follows the other's, so that a unit has the same length on
// screen on both; that axis is refitted to fill the box.
void SquareAdjust(AxisLayout& x, AxisLayout& y) {
  const Real asp = SquareAspect();
  const bool keepMin = SquareKeepMin != 0;
  if (SquareAdjustX == 0) {
    YScale = XScale * asp;
    y = Refit({YMin, YMax, YDigits, YIntervals, YMinOnTick, YMaxOnTick},
              (BoxBottom - BoxTop) / YScale, keepMin);
  } else {
    XScale = YScale / asp;
    x = Refit({XMin, XMax, XDigits, XIntervals, XMinOnTick, XMaxOnTick},
              (BoxRight - BoxLeft) / XScale, keepMin);
  }
}

void DrawXTicks(const AxisLayout& x, int tailXPx) {
  ForEachTickLabel(x, [&](int k, std::string s) {
    const int px = BoxRight - tailXPx - RoundToPixel(k * x.Step * XScale);
    // The last label gives way to the factor mark under the box's corner.
    if (k == 0 && HasFactor(x) && tailXPx < TextWidth(s) / 2 + 3 * CharWidth) s.clear();
    if (GridOn) {
      SetLineStyle(UserBitLn, LineStyles[8], NormWidth);
      Line(px, BoxBottom, px, BoxTop);
    }
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(px, BoxBottom, px, BoxBottom - TickLength);
    OutTextXY(px - TextWidth(s) / 2, BoxBottom + CharHeight, s);
  });
  if (HasFactor(x)) {
    OutTextXY(BoxRight - TextWidth("x10 ") / 2, BoxBottom + CharHeight, "x10 ");
    OutTextXY(BoxRight + CharWidth / 2, BoxBottom, ExponentText(x));
  }
}

void DrawYTicks(const AxisLayout& y, int tailYPx) {
  const bool markAbove = HasFactor(y) || (!VerticalYLabel && !YLabel.empty());
  ForEachTickLabel(y, [&](int k, std::string s) {
    // The top label gives way to the mark above the axis when it would touch it.
    if (k == 0 && markAbove && CharHeight > tailYPx) s.clear();
    const int py = BoxTop + tailYPx + RoundToPixel(k * y.Step * YScale);
    if (GridOn) {
      SetLineStyle(UserBitLn, LineStyles[9], NormWidth);
      Line(BoxLeft, py, BoxRight, py);
    }
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(BoxLeft, py, BoxLeft + TickLength, py);
    OutTextXY(BoxLeft - CharWidth - TextWidth(s), py - CharHeight / 2, s);
  });
  if (HasFactor(y) || !VerticalYLabel) {
    std::string s;
    if (HasFactor(y)) {
      OutTextXY(BoxLeft - CharWidth, BoxTop - CharHeight - 1, ExponentText(y));
      s = " x10";
    }
    if (!VerticalYLabel) s = YLabel + s;
    // s ends where the raised exponent begins.
    OutTextXY(BoxLeft - CharWidth - TextWidth(s), BoxTop - CharHeight / 2, s);
  }
}

}  // namespace

void DrawAxes() {
  if (HoldPlot) return;

  AxisLayout x = RangeOf(XMin, XMax, XDigits, XIntervals, XMinOnTick, XMaxOnTick);
  AxisLayout y = RangeOf(YMin, YMax, YDigits, YIntervals, YMinOnTick, YMaxOnTick);

  BoxTop = WinTop + TopMarginPx();
  BoxBottom = WinBottom - BottomMarginPx();
  YScale = (BoxBottom - BoxTop) / y.Span;
  BoxLeft = WinLeft + LeftMarginPx(y);
  BoxRight = WinRight - RightMarginPx(x);
  XScale = (BoxRight - BoxLeft) / x.Span;

  if (SquarePlot) SquareAdjust(x, y);

  const int tailYPx = RoundToPixel(y.Tail * YScale);
  const int tailXPx = RoundToPixel(x.Tail * XScale);

  SetColor(AxisColor);
  SetLineStyle(SolidLn, 0, NormWidth);
  FullViewPort();
  Rectangle(BoxLeft, BoxTop, BoxRight, BoxBottom);
  SetTextJustify(LeftText, TopText);

  DrawXTicks(x, tailXPx);
  DrawYTicks(y, tailYPx);

  if (!YLabel.empty() && VerticalYLabel)
    VerticalText(WinLeft + CharWidth, (WinBottom - WinTop) / 2 + WinTop, YLabel);
  if (!XLabel.empty()) {
    SetTextJustify(CenterText, TopText);
    OutTextXY((WinRight - WinLeft) / 2 + WinLeft, BoxBottom + 3 * CharHeight, XLabel);
  }

  YTop = y.LastTick + y.Tail;
  XLeft = x.LastTick + x.Tail - x.Span;
}

bool ClipToPixelRange(PixelPosition& a, PixelPosition& b) {
  // Beyond 1e306 pixels (an infinite position, from a finite value that
  // overflowed) only the sign is kept, so that the differences below stay
  // finite.
  constexpr Real Huge = 1e306;
  const auto tame = [](Real v) { return v > Huge ? Huge : v < -Huge ? -Huge : v; };
  const Real ax = tame(a.X), ay = tame(a.Y), bx = tame(b.X), by = tame(b.Y);
  if (std::isnan(ax) || std::isnan(ay) || std::isnan(bx) || std::isnan(by)) return false;

  // Liang-Barsky: the points a + t (b - a) inside the range have t from t0 to
  // t1, each side cutting the interval where p t <= q.
  const Real dx = bx - ax, dy = by - ay;
  const Real p[4] = {-dx, dx, -dy, dy};
  const Real q[4] = {ax - PixelRangeLow, PixelRangeHigh - ax, ay - PixelRangeLow,
                     PixelRangeHigh - ay};
  Real t0 = 0, t1 = 1;
  int side0 = -1, side1 = -1;  // the sides that cut at t0 and t1
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;  // parallel to this side, outside it
      continue;
    }
    const Real r = q[k] / p[k];
    if (p[k] < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r, side0 = k;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r, side1 = k;
    }
  }
  // A cut end lies exactly on its side; the other coordinate, rounded, may
  // need bringing back inside.
  const auto cut = [&](Real t, int side) {
    PixelPosition c{std::clamp(ax + t * dx, PixelRangeLow, PixelRangeHigh),
                    std::clamp(ay + t * dy, PixelRangeLow, PixelRangeHigh)};
    const Real edge[4] = {PixelRangeLow, PixelRangeHigh, PixelRangeLow, PixelRangeHigh};
    (side < 2 ? c.X : c.Y) = edge[side];
    return c;
  };
  if (side1 >= 0) b = cut(t1, side1);
  if (side0 >= 0) a = cut(t0, side0);
  return true;
}

void VerticalText(int x, int y, const std::string& s) {
  SetTextJustify(LeftText, TopText);
  int top = y - (CharHeight * int(s.size())) / 2;
  if (top < WinTop) top = WinTop;
  char one[2] = {0, 0};
  for (std::size_t i = 0; i < s.size(); ++i) {
    one[0] = s[i];
    OutTextXY(x, top + int(i) * CharHeight, std::string(one, 1));
  }
}

}  // namespace lumaplot
