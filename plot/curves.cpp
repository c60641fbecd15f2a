#include "lumaplot/plot/curves.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/markers.h"
#include "lumaplot/plot/pattern_line.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {
namespace {

bool Present(Real v) { return v != MissingValue && std::isfinite(v); }

// FirstValidPoint that hands back the point's values, so the drawers read
// every point exactly once.
std::int32_t FirstValid(std::int32_t xCol, std::int32_t yCol, std::int32_t rows, Real& x, Real& y) {
  for (std::int32_t i = 1; i <= rows; ++i) {
    x = GetMX(PlotX, i, xCol);
    if (!Present(x)) continue;
    y = GetMY(PlotY, i, yCol);
    if (Present(y)) return i;
  }
  return rows + 1;
}

}  // namespace

std::int32_t FirstValidPoint(std::int32_t xCol, std::int32_t yCol) {
  Real x = 0, y = 0;
  return FirstValid(xCol, yCol, NRowX(PlotX, xCol), x, y);
}

namespace {

// The positions p in the pixel range with RoundHalfAway(p) == pixel: from
// pixel - 1/2 to pixel + 1/2, a half-way point belonging to the pixel
// farther from zero. The ends are exact in a real; an open end is the next
// real inwards.
struct PixelSpan {
  Real Low = 1, High = 0;  // empty

  static PixelSpan Of(int pixel) {
    const Real p = pixel;
    Real low = p - 0.5, high = p + 0.5;
    if (pixel <= 0) low = TowardZero(low);
    if (pixel >= 0) high = TowardZero(high);
    return {std::max(low, PixelRangeLow), std::min(high, PixelRangeHigh)};
  }
  // The next real towards zero from a half-integer (never zero, so one step
  // down of the magnitude's bits).
  static Real TowardZero(Real h) {
    return std::bit_cast<Real>(std::bit_cast<std::uint64_t>(h) - 1);
  }
  bool Holds(Real p) const { return p >= Low && p <= High; }
};

// Where a curve's line stands between two points.
struct LineState {
  PixelPosition Previous;        // the last present point
  bool PreviousInRange = false;  // ... lies within the pixel range
  int PenX = 0, PenY = 0;        // the pen
  bool SkipRepeats = false;      // becomes true once skipping a repeated pixel is safe
};

// The drawing of one curve's line, point by point, for every line style: the
// repeated-pixel rule and the clipping of segments to far points.
class CurveLine {
 public:
  CurveLine(std::uint16_t pattern, Byte width, PixelPosition first) {
    const int thickness = width == 3 ? ThickWidth : NormWidth;
    St.Previous = first;
    St.PreviousInRange = InPixelRange(first.X) && InPixelRange(first.Y);
    // A first point beyond the pixel range puts the pen at its clamped pixel;
    // the segment from it is clipped anyway.
    St.PenX = RoundToPixel(first.X);
    St.PenY = RoundToPixel(first.Y);
    if (ContinuousPattern) {
      PatternLineStart(pattern, width);
      PatternLine.PenX = St.PenX;
      PatternLine.PenY = St.PenY;
    } else {
      SetLineStyle(UserBitLn, pattern, thickness);
      MoveTo(St.PenX, St.PenY);
      alwaysSkip_ = (pattern & 1) == 0;
    }
    // A segment that stays on the pen's pixel can only draw that pixel again.
    // It is skipped where that cannot change the picture, which spares the
    // drawing of most points of a dense curve (many points per pixel column).
    // The pattern line draws it with the bit of the segment's last pixel, so
    // a thin line loses nothing once it has drawn a segment. The device's line
    // draws it with pattern bit 0 (three pixels when thick): nothing is lost
    // when that bit is clear, or for a thin line whose pixel already has the
    // colour (a thin solid line's after its first segment).
    const bool thin = thickness == NormWidth;
    skipAfterFirst_ = thin && (ContinuousPattern || pattern == 0xFFFF);
    askPixel_ = thin && !ContinuousPattern && !alwaysSkip_ && pattern != 0xFFFF;
    thinSolid_ = thin && !ContinuousPattern && pattern == 0xFFFF;
    drawColour_ = GetColor();
  }

  // A device line, thin and solid: DrawCurveLine's quick loop may step its
  // points in range itself, as To would.
  bool ThinSolid() const { return thinSolid_; }

  // The next present point, at position p.
  void To(PixelPosition p) {
    const bool inRange = InPixelRange(p.X) && InPixelRange(p.Y);
    if (St.PreviousInRange && inRange) {
      const int px = RoundHalfAway(p.X), py = RoundHalfAway(p.Y);
      if (px != St.PenX || py != St.PenY ||
          !(alwaysSkip_ || St.SkipRepeats || (askPixel_ && GetPixel(px, py) == drawColour_))) {
        Segment(px, py);
      }
    } else {
      // A far end: the part of the segment within the pixel range, at its
      // true slope; with the other end in range it starts at the pen.
      PixelPosition from = St.Previous, to = p;
      if (ClipToPixelRange(from, to)) {
        const int fx = RoundHalfAway(from.X), fy = RoundHalfAway(from.Y);
        if (ContinuousPattern) {
          PatternLine.PenX = fx;
          PatternLine.PenY = fy;
        } else {
          MoveTo(fx, fy);
        }
        Segment(RoundHalfAway(to.X), RoundHalfAway(to.Y));
      }
    }
    St.Previous = p;
    St.PreviousInRange = inRange;
  }

  LineState St;

 private:
  void Segment(int x, int y) {
    if (ContinuousPattern) {
      PatternLineTo(x, y);
    } else {
      LineTo(x, y);
    }
    St.PenX = x;
    St.PenY = y;
    St.SkipRepeats = skipAfterFirst_;
  }

  bool alwaysSkip_ = false;
  bool skipAfterFirst_ = false;
  bool askPixel_ = false;
  bool thinSolid_ = false;
  int drawColour_ = 0;
};

}  // namespace

void DrawCurveLine(std::int32_t xCol, std::int32_t yCol, Byte color, Byte width, Byte style) {
  // Style 0 is no line; styles beyond the table (from a host's hook) are
  // treated the same rather than read outside LineStyles.
  if (style == 0 || style > LineStyles.Size()) return;
  const std::int32_t rows = NRowX(PlotX, xCol);
  Real x = 0, y = 0;
  const std::int32_t start = FirstValid(xCol, yCol, rows, x, y);
  if (start > rows) return;

  SetViewPort(BoxLeft, BoxTop, BoxRight, BoxBottom, ClipOn);
  SetColor(MapColor(color));
  CurveLine line(LineStyles[style], width, PixelPosition{XToPosition(x), YToPosition(y)});

  // Read once: the hooks are called for every point and cannot be inlined.
  const ElementHook getX = GetMX, getY = GetMY;
  const void* const dataX = PlotX;
  const void* const dataY = PlotY;
  const Real xLeft = XLeft, xScale = XScale, yTop = YTop, yScale = YScale;

  if (!line.ThinSolid()) {
    for (std::int32_t i = start + 1; i <= rows; ++i) {
      x = getX(dataX, i, xCol);
      y = getY(dataY, i, yCol);
      if (Present(x) && Present(y)) line.To({(x - xLeft) * xScale, (yTop - y) * yScale});
    }
    return;
  }

  // The common case, a thin solid line, without a call per point: a point in
  // range after one in range is CurveLine::To's first branch, written out,
  // and the pixels go to the device in batches (PolyLineTo draws what a
  // LineTo each would). Anything else goes through CurveLine.
  constexpr std::size_t Batch = 256;
  LinePoint batch[Batch];
  std::size_t n = 0;
  LineState st = line.St;
  // Most points of a dense curve fall on the pen's pixel: the positions that
  // round to it, as an interval (RoundHalfAway's, exactly), spare them the
  // rounding. Empty until a repeat may be skipped.
  PixelSpan spanX, spanY;
  if (st.SkipRepeats) {
    spanX = PixelSpan::Of(st.PenX);
    spanY = PixelSpan::Of(st.PenY);
  }
  for (std::int32_t i = start + 1; i <= rows; ++i) {
    x = getX(dataX, i, xCol);
    y = getY(dataY, i, yCol);
    const Real u = (x - xLeft) * xScale, v = (yTop - y) * yScale;
    // In range, a value is finite: the missing mark is all that is left to test.
    if (spanX.Holds(u) && spanY.Holds(v) && x != MissingValue && y != MissingValue) {
      st.Previous = {u, v};
      continue;
    }
    if (st.PreviousInRange && InPixelRange(u) && InPixelRange(v) && x != MissingValue &&
        y != MissingValue) {
      st.Previous = {u, v};
      const int px = RoundHalfAway(u), py = RoundHalfAway(v);
      if (px == st.PenX && py == st.PenY && st.SkipRepeats) continue;
      batch[n++] = {px, py};
      if (n == Batch) {
        PolyLineTo(batch, n);
        n = 0;
      }
      st.PenX = px;
      st.PenY = py;
      st.SkipRepeats = true;
      spanX = PixelSpan::Of(px);
      spanY = PixelSpan::Of(py);
      continue;
    }
    if (!Present(x) || !Present(y)) continue;
    PolyLineTo(batch, n);
    n = 0;
    line.St = st;
    line.To({u, v});
    st = line.St;
    spanX = spanY = PixelSpan{};
    if (st.PreviousInRange && st.SkipRepeats) {
      spanX = PixelSpan::Of(st.PenX);
      spanY = PixelSpan::Of(st.PenY);
    }
  }
  PolyLineTo(batch, n);
}

void DrawCurveMarkers(std::int32_t xCol, std::int32_t yCol, Byte markerKind, Byte markerColour) {
  if (markerKind == NoMarker) return;
  const int s = MarkerSize;
  SetViewPort(BoxLeft - s, BoxTop - s, BoxRight + s, BoxBottom + s, ClipOn);
  SetColor(MapColor(markerColour));
  SetLineStyle(SolidLn, 0, NormWidth);
  SetTextJustify(LeftText, TopText);

  const std::int32_t rows = NRowX(PlotX, xCol);
  Real x = 0, y = 0;
  std::int32_t i = FirstValid(xCol, yCol, rows, x, y);
  if (i > rows) return;
  // The offset makes up for the widened viewport. Drawing a marker again where
  // the one before stands changes nothing, so dense curves skip it.
  int lastX = XToPixel(x), lastY = YToPixel(y);
  DrawMarker(lastX + s, lastY + s, markerKind);
  for (++i; i <= rows; ++i) {
    x = GetMX(PlotX, i, xCol);
    y = GetMY(PlotY, i, yCol);
    if (!Present(x) || !Present(y)) continue;
    const int px = XToPixel(x), py = YToPixel(y);
    if (px == lastX && py == lastY) continue;
    DrawMarker(px + s, py + s, markerKind);
    lastX = px;
    lastY = py;
  }
}

}  // namespace lumaplot
