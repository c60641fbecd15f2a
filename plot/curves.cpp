#include "lumaplot/plot/curves.h"

#include <algorithm>
#include <bit>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A thin solid line's drawing between points (DrawThinSolidLine): the state
// of CurveLine written out, so that it stays in registers, and the points
// gathered for PolyLineTo.
class ThinSolidLine {
 public:
  explicit ThinSolidLine(CurveLine& line) : line_(line), st_(line.St) { SpanPen(); }
  ~ThinSolidLine() { PolyLineTo(batch_, n_); }
  ThinSolidLine(const ThinSolidLine&) = delete;
  ThinSolidLine& operator=(const ThinSolidLine&) = delete;

  // Whether point (x, y) at position (u, v) falls on the pen's pixel, where
  // it changes nothing: most points of a dense curve. In range, a value is
  // finite: the missing mark is all that is left to test.
  bool OnPen(Real x, Real y, Real u, Real v) const {
    return spanX_.Holds(u) && spanY_.Holds(v) && x != MissingValue && y != MissingValue;
  }
  void Skipped(Real u, Real v) { st_.Previous = {u, v}; }

  // The first of the points k .. n - 1 (xs[k], ys[k], ...) that is not on the
  // pen's pixel, or n: two points a step where the processor has the
  // instructions for it, with the very arithmetic of OnPen.
  std::int32_t SkipOnPen(const Real* xs, const Real* ys, std::int32_t k, std::int32_t n, Real xLeft,
                         Real xScale, Real yTop, Real yScale) const {
#if defined(__SSE2__)
    const __m128d xl = _mm_set1_pd(xLeft), xsc = _mm_set1_pd(xScale);
    const __m128d yt = _mm_set1_pd(yTop), ysc = _mm_set1_pd(yScale);
    const __m128d lowX = _mm_set1_pd(spanX_.Low), highX = _mm_set1_pd(spanX_.High);
    const __m128d lowY = _mm_set1_pd(spanY_.Low), highY = _mm_set1_pd(spanY_.High);
    const __m128d missing = _mm_set1_pd(MissingValue);
    for (; k + 2 <= n; k += 2) {
      const __m128d x = _mm_loadu_pd(xs + k), y = _mm_loadu_pd(ys + k);
      const __m128d u = _mm_mul_pd(_mm_sub_pd(x, xl), xsc);
      const __m128d v = _mm_mul_pd(_mm_sub_pd(yt, y), ysc);
      __m128d on = _mm_and_pd(_mm_cmpge_pd(u, lowX), _mm_cmple_pd(u, highX));
      on = _mm_and_pd(on, _mm_and_pd(_mm_cmpge_pd(v, lowY), _mm_cmple_pd(v, highY)));
      on = _mm_and_pd(on, _mm_and_pd(_mm_cmpneq_pd(x, missing), _mm_cmpneq_pd(y, missing)));
      const int mask = _mm_movemask_pd(on);
      if (mask != 3) return k + (mask & 1);
    }
#endif
    for (; k < n; ++k) {
      if (!OnPen(xs[k], ys[k], (xs[k] - xLeft) * xScale, (yTop - ys[k]) * yScale)) return k;
    }
    return n;
  }

  // Any other point.
  void To(Real x, Real y, Real u, Real v) {
    if (st_.PreviousInRange && InPixelRange(u) && InPixelRange(v) && x != MissingValue &&
        y != MissingValue) {
      st_.Previous = {u, v};
      const int px = RoundHalfAway(u), py = RoundHalfAway(v);
      if (px == st_.PenX && py == st_.PenY && st_.SkipRepeats) return;
      batch_[n_++] = {px, py};
      if (n_ == Batch) {
        PolyLineTo(batch_, n_);
        n_ = 0;
      }
      st_.PenX = px;
      st_.PenY = py;
      st_.SkipRepeats = true;
      spanX_ = PixelSpan::Of(px);
      spanY_ = PixelSpan::Of(py);
      return;
    }
    if (!Present(x) || !Present(y)) return;
    PolyLineTo(batch_, n_);
    n_ = 0;
    line_.St = st_;
    line_.To({u, v});
    st_ = line_.St;
    SpanPen();
  }

 private:
  // The positions that round to the pen's pixel, as an interval
  // (RoundHalfAway's, exactly), spare most points the rounding; empty until
  // a repeat may be skipped.
  void SpanPen() {
    spanX_ = spanY_ = PixelSpan{};
    if (st_.PreviousInRange && st_.SkipRepeats) {
      spanX_ = PixelSpan::Of(st_.PenX);
      spanY_ = PixelSpan::Of(st_.PenY);
    }
  }

  static constexpr std::size_t Batch = 256;
  CurveLine& line_;
  LineState st_;
  PixelSpan spanX_, spanY_;
  LinePoint batch_[Batch];
  std::size_t n_ = 0;
};

// The common case, a thin solid line, without a call per point: a point in
// range after one in range is CurveLine::To's first branch, written out, and
// the pixels go to the device in batches (PolyLineTo draws what a LineTo each
// would). Anything else goes through CurveLine. The values come through the
// element hooks, one call each (which cannot be inlined) ...
void DrawThinSolidLine(CurveLine& line, ElementHook getX, ElementHook getY, std::int32_t xCol,
                       std::int32_t yCol, std::int32_t start, std::int32_t rows) {
  const Real xLeft = XLeft, xScale = XScale, yTop = YTop, yScale = YScale;
  const void* const dataX = PlotX;
  const void* const dataY = PlotY;
  ThinSolidLine thin(line);
  for (std::int32_t i = start + 1; i <= rows; ++i) {
    const Real x = getX(dataX, i, xCol);
    const Real y = getY(dataY, i, yCol);
    const Real u = (x - xLeft) * xScale, v = (yTop - y) * yScale;
    if (thin.OnPen(x, y, u, v)) {
      thin.Skipped(u, v);
    } else {
      thin.To(x, y, u, v);
    }
  }
}

// ... or from the host's runs of values: a call a run, and the points on the
// pen's pixel skipped in a loop of their own.
void DrawThinSolidLine(CurveLine& line, RunHook runX, RunHook runY, ElementHook getX,
                       ElementHook getY, std::int32_t xCol, std::int32_t yCol, std::int32_t start,
                       std::int32_t rows) {
  const Real xLeft = XLeft, xScale = XScale, yTop = YTop, yScale = YScale;
  const void* const dataX = PlotX;
  const void* const dataY = PlotY;
  ThinSolidLine thin(line);
  Real oneX = 0, oneY = 0;
  for (std::int32_t i = start + 1; i <= rows;) {
    std::int32_t nx = 0, ny = 0, sx = 1, sy = 1;
    const Real* xs = ValuesFrom(runX, getX, dataX, i, xCol, oneX, nx, sx);
    const Real* ys = ValuesFrom(runY, getY, dataY, i, yCol, oneY, ny, sy);
    const std::int32_t n = std::min({nx, ny, rows - i + 1});
    if (sx != 1 || sy != 1) {
      // Values apart (pairs, records): a point at a time, as from the element hooks.
      for (std::int32_t k = 0; k < n; ++k, xs += sx, ys += sy) {
        const Real x = *xs, y = *ys;
        const Real u = (x - xLeft) * xScale, v = (yTop - y) * yScale;
        if (thin.OnPen(x, y, u, v)) {
          thin.Skipped(u, v);
        } else {
          thin.To(x, y, u, v);
        }
      }
      i += n;
      continue;
    }
    for (std::int32_t k = 0; k < n;) {
      const std::int32_t next = thin.SkipOnPen(xs, ys, k, n, xLeft, xScale, yTop, yScale);
      // The last point skipped is where the line stands.
      if (next > k) thin.Skipped((xs[next - 1] - xLeft) * xScale, (yTop - ys[next - 1]) * yScale);
      if (next == n) break;
      const Real x = xs[next], y = ys[next];
      thin.To(x, y, (x - xLeft) * xScale, (yTop - y) * yScale);
      k = next + 1;
    }
    i += n;
  }
}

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
  if (line.ThinSolid()) {
    const RunHook runX = RunHookX(), runY = RunHookY();
    if (runX != nullptr && runY != nullptr) {
      DrawThinSolidLine(line, runX, runY, getX, getY, xCol, yCol, start, rows);
    } else {
      DrawThinSolidLine(line, getX, getY, xCol, yCol, start, rows);
    }
    return;
  }
  const void* const dataX = PlotX;
  const void* const dataY = PlotY;
  const Real xLeft = XLeft, xScale = XScale, yTop = YTop, yScale = YScale;
  for (std::int32_t i = start + 1; i <= rows; ++i) {
    x = getX(dataX, i, xCol);
    y = getY(dataY, i, yCol);
    if (Present(x) && Present(y)) line.To({(x - xLeft) * xScale, (yTop - y) * yScale});
  }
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
