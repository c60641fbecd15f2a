// Lines, rectangles and single pixels.
//
// A line is the Bresenham line of its two ends: stepping along the major axis,
// pixel i (from the first end) sits on the minor axis at
//   t(i) = floor((2 * i * m + n) / (2 * n))
// for n major and m minor steps, i.e. the line's exact position rounded half
// up. Clipping solves that formula for the first and last i inside the clip
// rectangle, in 128-bit arithmetic, so only visible pixels are stepped over and
// a clipped line has exactly the pixels of the unclipped one.
#include <algorithm>
#include <cstring>

#include "lumaplot/platform/device_state.h"

namespace lumaplot {

using device::ClipRect;
using device::Coord;
using device::Graph;

namespace {

using Wide = __int128;

constexpr std::uint16_t SolidPattern = 0xFFFF;

// Smallest integer >= p / q for q > 0.
template <typename T>
T CeilDiv(T p, T q) {
  return p >= 0 ? (p + q - 1) / q : -((-p) / q);
}

// A line along its major axis a from (a1, b1): n major steps, m minor steps
// in direction sb; and the clip rectangle in the same axes.
struct ClipLine {
  Coord A1, B1, N, M, Sb, A0Clip, A1Clip, B0Clip, B1Clip;
};

struct ClippedSteps {
  Coord First, Last;    // steps inside the clip
  Coord TFirst, TLast;  // t(First), t(Last)
  Coord Rem;            // (2 * First * m + n) mod 2n: the stepping remainder at First
};

// The steps i of the line inside the clip, solving t(i) for the minor-axis
// bounds; T must hold products of two coordinates. False when none is inside.
template <typename T>
bool ClipSteps(const ClipLine& l, ClippedSteps* out) {
  const T n = l.N, m = l.M;
  T first = std::max<T>(0, l.A0Clip - l.A1);
  T last = std::min<T>(n, l.A1Clip - l.A1);
  const T tLow = l.Sb > 0 ? l.B0Clip - l.B1 : l.B1 - l.B1Clip;
  const T tHigh = l.Sb > 0 ? l.B1Clip - l.B1 : l.B1 - l.B0Clip;
  if (tHigh < 0 || tLow > m) return false;
  if (tLow > 0) first = std::max<T>(first, CeilDiv<T>((2 * tLow - 1) * n, 2 * m));
  if (tHigh < m) last = std::min<T>(last, CeilDiv<T>((2 * tHigh + 1) * n, 2 * m) - 1);
  if (first > last) return false;
  const T num = 2 * first * m + n;
  out->First = static_cast<Coord>(first);
  out->Last = static_cast<Coord>(last);
  out->TFirst = static_cast<Coord>(num / (2 * n));
  out->TLast = static_cast<Coord>((2 * last * m + n) / (2 * n));
  out->Rem = static_cast<Coord>(num % (2 * n));
  return true;
}

// Solid pixels from p: count steps along the major axis, one along the minor
// axis whenever the remainder reaches 2n (it starts at n, or where a clip
// left it, and grows by 2m a step).
inline void StepSolid(std::uint8_t* p, Coord count, std::ptrdiff_t majorStep,
                      std::ptrdiff_t minorStep, Coord rem, Coord m2, Coord n2, std::uint8_t color) {
  for (Coord k = 0; k < count; ++k) {
    *p = color;
    p += majorStep;
    rem += m2;
    if (rem >= n2) {
      rem -= n2;
      p += minorStep;
    }
  }
}

// ThinLine, solid, for a line whose ends are both inside the clip (and so on
// the screen): nothing to clip, the same pixels.
inline void SolidLineInside(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color) {
  const Coord w = Graph.Fb.Width;
  const Coord adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
  if (adx >= ady) {
    if (x2 < x1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    std::uint8_t* p = Graph.Fb.Pixels.data() + y1 * w + x1;
    if (ady == 0) {
      std::memset(p, color, static_cast<std::size_t>(adx + 1));
      return;
    }
    StepSolid(p, adx + 1, 1, y2 >= y1 ? w : -w, adx, 2 * ady, 2 * adx, color);
  } else {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    std::uint8_t* p = Graph.Fb.Pixels.data() + y1 * w + x1;
    StepSolid(p, ady + 1, w, x2 >= x1 ? 1 : -1, ady, 2 * adx, 2 * ady, color);
  }
}

// floor(K * i / N) and its remainder, for a step i of the pattern line.
inline Coord MinorOffset(const PatternSteps& s, Coord i, Coord* rem) {
  // The ends of a whole segment: the last step is K - 1 along, as 1 <= K <= N.
  if (i == 0 || i == s.N - 1) {
    *rem = i == 0 ? 0 : s.N - s.K;
    return i == 0 ? 0 : s.K - 1;
  }
  constexpr Coord Limit = Coord{1} << 31;
  if (s.K < Limit && i < Limit) {
    const Coord p = s.K * i;
    *rem = p % s.N;
    return p / s.N;
  }
  const Wide p = Wide{s.K} * i;
  *rem = static_cast<Coord>(p % s.N);
  return static_cast<Coord>(p / s.N);
}

}  // namespace

// [SECTION] The pattern line's steps

namespace {

// The steps whose major position lies in the clip, then those whose minor
// offset q = floor(K * I / N) keeps a pixel in it: q >= qLo from
// I = ceil(qLo * N / K), q <= qHi up to I = floor(((qHi + 1) * N - 1) / K).
// T must hold products of two coordinates.
template <typename T>
bool PatternStepsInClip(int thickness, const PixelRect& clip, PatternSteps* out) {
  PatternSteps& s = *out;
  const Coord aLo = s.MajorX ? clip.X0 : clip.Y0, aHi = s.MajorX ? clip.X1 : clip.Y1;
  const Coord t = thickness == ThickWidth ? 1 : 0;
  const Coord bLo = (s.MajorX ? clip.Y0 : clip.X0) - t, bHi = (s.MajorX ? clip.Y1 : clip.X1) + t;
  T first = std::max<T>(0, s.Sa > 0 ? aLo - s.A1 : s.A1 - aHi);
  T last = std::min<T>(s.N - 1, s.Sa > 0 ? aHi - s.A1 : s.A1 - aLo);
  const T qLo = s.Sb > 0 ? bLo - s.B1 : s.B1 - bHi;
  const T qHi = s.Sb > 0 ? bHi - s.B1 : s.B1 - bLo;
  if (qHi < 0 || first > last) return false;
  if (qLo > 0) first = std::max<T>(first, CeilDiv<T>(qLo * s.N, s.K));
  last = std::min<T>(last, ((qHi + 1) * s.N - 1) / s.K);
  if (first > last) return false;
  s.First = static_cast<Coord>(first);
  s.Last = static_cast<Coord>(last);
  return true;
}

// PreparePatternSteps, inline for the drawing of short segments.
inline bool StepsInClip(ScreenPoint from, ScreenPoint to, int thickness, const PixelRect& clip,
                        PatternSteps* out) {
  const Coord dx = to.X - from.X, dy = to.Y - from.Y;
  const Coord ex = dx >= 0 ? dx + 1 : dx - 1, ey = dy >= 0 ? dy + 1 : dy - 1;
  const Coord ax = ex < 0 ? -ex : ex, ay = ey < 0 ? -ey : ey;
  PatternSteps& s = *out;
  s.MajorX = ax > ay;
  s.N = s.MajorX ? ax : ay;
  s.K = s.MajorX ? ay : ax;
  s.Sa = (s.MajorX ? ex : ey) > 0 ? 1 : -1;
  s.Sb = (s.MajorX ? ey : ex) > 0 ? 1 : -1;
  s.A1 = s.MajorX ? from.X : from.Y;
  s.B1 = s.MajorX ? from.Y : from.X;

  // Both ends in the clip (a curve's segment in its box): every step.
  const auto inside = [&](const ScreenPoint& p) {
    return p.X >= clip.X0 && p.X <= clip.X1 && p.Y >= clip.Y0 && p.Y <= clip.Y1;
  };
  if (inside(from) && inside(to)) {
    s.First = 0;
    s.Last = s.N - 1;
    return true;
  }
  // 64-bit products suffice while every coordinate is within +-2^29.
  constexpr Coord Limit = Coord{1} << 29;
  const auto near = [](Coord v) { return v >= -Limit && v < Limit; };
  const bool small = near(from.X) && near(from.Y) && near(to.X) && near(to.Y) && near(clip.X0) &&
                     near(clip.Y0) && near(clip.X1) && near(clip.Y1);
  return small ? PatternStepsInClip<Coord>(thickness, clip, &s)
               : PatternStepsInClip<Wide>(thickness, clip, &s);
}

}  // namespace

bool PreparePatternSteps(ScreenPoint from, ScreenPoint to, int thickness, const PixelRect& clip,
                         PatternSteps* out) {
  return StepsInClip(from, to, thickness, clip, out);
}

int PatternPhaseAfter(ScreenPoint from, ScreenPoint to, int phase) {
  const Coord dx = to.X - from.X, dy = to.Y - from.Y;
  const Coord ax = dx < 0 ? 1 - dx : dx + 1, ay = dy < 0 ? 1 - dy : dy + 1;
  const Coord n = std::max(ax, ay);
  return static_cast<int>((static_cast<Coord>(phase) + (n - 1) % 16) & 15);
}

namespace device {

std::uint16_t CurrentLinePattern() {
  switch (Graph.St.LineStyle) {
    case DottedLn:
      return 0x3333;
    case CenterLn:
      return 0x1E3F;  // long dash, gap, short dash, gap
    case DashedLn:
      return 0x1F1F;
    case UserBitLn:
      return Graph.St.LinePattern;
    default:
      return SolidPattern;
  }
}

void ThinLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color, std::uint16_t pattern,
              const ClipRect& clip) {
  if (clip.Empty() || pattern == 0) return;
  if (x1 == x2 && y1 == y2) {
    if (clip.Contains(x1, y1) && (pattern & 1)) *PixelAddress(x1, y1) = color;
    return;
  }

  // Major axis a, minor axis b; the line runs towards growing a. Drawn from
  // its other end, it keeps the same pixels, and the pattern counts from the
  // caller's first end.
  const bool majorX = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  Coord a1 = majorX ? x1 : y1, b1 = majorX ? y1 : x1;
  Coord a2 = majorX ? x2 : y2, b2 = majorX ? y2 : x2;
  const bool reversed = a2 < a1;
  if (reversed) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const Coord n = a2 - a1;  // > 0
  const Coord sb = b2 >= b1 ? 1 : -1;
  const Coord m = (b2 - b1) * sb;
  const Coord a0Clip = majorX ? clip.X0 : clip.Y0, a1Clip = majorX ? clip.X1 : clip.Y1;
  const Coord b0Clip = majorX ? clip.Y0 : clip.X0, b1Clip = majorX ? clip.Y1 : clip.X1;

  const Coord n2 = 2 * n, m2 = 2 * m;
  Coord i0 = 0, i1 = n, t0 = 0, t1 = m, rem = n;
  if (!clip.Contains(x1, y1) || !clip.Contains(x2, y2)) {
    const ClipLine line{a1, b1, n, m, sb, a0Clip, a1Clip, b0Clip, b1Clip};
    // 64-bit products suffice while every coordinate is within +-2^29.
    constexpr Coord Limit = Coord{1} << 29;
    const auto near = [](Coord v) { return v >= -Limit && v < Limit; };
    const bool small = near(x1) && near(y1) && near(x2) && near(y2);
    ClippedSteps steps;
    if (!(small ? ClipSteps<Coord>(line, &steps) : ClipSteps<Wide>(line, &steps))) return;
    i0 = steps.First;
    i1 = steps.Last;
    t0 = steps.TFirst;
    t1 = steps.TLast;
    rem = steps.Rem;
  }

  const Coord w = Graph.Fb.Width;
  const Coord startA = a1 + i0, startB = b1 + sb * t0;
  const Coord sx = majorX ? startA : startB, sy = majorX ? startB : startA;
  CheckInside(sx, sy, "a line");
  CheckInside(majorX ? a1 + i1 : b1 + sb * t1, majorX ? b1 + sb * t1 : a1 + i1, "a line");
  std::uint8_t* p = PixelAddress(sx, sy);
  const Coord count = i1 - i0 + 1;

  if (m == 0 && majorX && pattern == SolidPattern) {
    std::memset(p, color, static_cast<std::size_t>(count));
    return;
  }
  const std::ptrdiff_t majorStep = majorX ? 1 : w;
  const std::ptrdiff_t minorStep = majorX ? sb * w : sb;

  if (pattern == SolidPattern) {
    StepSolid(p, count, majorStep, minorStep, rem, m2, n2, color);
    return;
  }
  // Pattern bit of step i: i from the first end, or n - i drawn from the other.
  unsigned bit = static_cast<unsigned>((reversed ? n - i0 : i0) & 15);
  const unsigned bitStep = reversed ? 15u : 1u;  // -1 or +1 modulo 16
  for (Coord k = 0; k < count; ++k) {
    if ((pattern >> bit) & 1u) *p = color;
    bit = (bit + bitStep) & 15u;
    p += majorStep;
    rem += m2;
    if (rem >= n2) {
      rem -= n2;
      p += minorStep;
    }
  }
}

void StyledLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color, std::uint16_t pattern,
                int thickness, const ClipRect& clip) {
  ThinLine(x1, y1, x2, y2, color, pattern, clip);
  if (thickness != ThickWidth) return;
  // Across the line's direction: pattern steps stay those of the middle line.
  const bool flat = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  const Coord ox = flat ? 0 : 1, oy = flat ? 1 : 0;
  ThinLine(x1 - ox, y1 - oy, x2 - ox, y2 - oy, color, pattern, clip);
  ThinLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, color, pattern, clip);
}

int PatternSegment(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color,
                   std::uint16_t pattern, int phase, int thickness, const ClipRect& clip) {
  if (thickness != ThickWidth && clip.Contains(x1, y1) && clip.Contains(x2, y2)) {
    // A thin segment inside the clip, most of a curve's: every step, the
    // pointer walking from the first end's pixel (on the screen, as the clip
    // is) to the second's.
    const Coord dx = x2 - x1, dy = y2 - y1;
    const Coord ax = dx < 0 ? 1 - dx : dx + 1, ay = dy < 0 ? 1 - dy : dy + 1;
    const bool majorX = ax > ay;
    const Coord n = majorX ? ax : ay, k = majorX ? ay : ax;
    const std::ptrdiff_t w = Graph.Fb.Width;
    const std::ptrdiff_t stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -w : w;
    const std::ptrdiff_t majorStep = majorX ? stepX : stepY, minorStep = majorX ? stepY : stepX;
    std::uint8_t* p = PixelAddress(x1, y1);
    unsigned bit = static_cast<unsigned>(phase) & 15u;
    Coord rem = 0;
    for (Coord i = 0; i < n; ++i) {
      if ((pattern >> bit) & 1u) *p = color;
      bit = (bit + 1) & 15u;
      p += majorStep;
      rem += k;
      if (rem >= n) {
        rem -= n;
        p += minorStep;
      }
    }
    return static_cast<int>((phase + (n - 1) % 16) & 15);
  }
  PatternSteps s;
  const bool visible =
      StepsInClip({x1, y1}, {x2, y2}, thickness, {clip.X0, clip.Y0, clip.X1, clip.Y1}, &s);
  const int end = static_cast<int>((phase + (s.N - 1) % 16) & 15);
  if (pattern == 0 || !visible) return end;
  // Minor offsets step on by K / N: a carry whenever the remainder reaches N.
  Coord rem = 0;
  Coord b = s.B1 + s.Sb * MinorOffset(s, s.First, &rem);
  Coord a = s.A1 + s.Sa * s.First;
  unsigned bit = static_cast<unsigned>(phase + s.First) & 15u;
  const Coord w = Graph.Fb.Width;
  const Coord count = s.Last - s.First + 1;
  const auto xOf = [&](Coord major, Coord minor) { return s.MajorX ? major : minor; };
  const auto yOf = [&](Coord major, Coord minor) { return s.MajorX ? minor : major; };

  if (thickness != ThickWidth) {
    // The steps in the clip keep every pixel in it: both ends checked, the
    // pointer walks between them.
    Coord unused = 0;
    const Coord bLast = s.B1 + s.Sb * MinorOffset(s, s.Last, &unused);
    const Coord aLast = s.A1 + s.Sa * s.Last;
    CheckInside(xOf(a, b), yOf(a, b), "a pattern line");
    CheckInside(xOf(aLast, bLast), yOf(aLast, bLast), "a pattern line");
    std::uint8_t* p = PixelAddress(xOf(a, b), yOf(a, b));
    const std::ptrdiff_t majorStep = s.Sa * (s.MajorX ? 1 : w);
    const std::ptrdiff_t minorStep = s.Sb * (s.MajorX ? w : 1);
    for (Coord k = 0; k < count; ++k) {
      if ((pattern >> bit) & 1u) *p = color;
      bit = (bit + 1) & 15u;
      p += majorStep;
      rem += s.K;
      if (rem >= s.N) {
        rem -= s.N;
        p += minorStep;
      }
    }
    return end;
  }
  // Thick: the pixels beside the middle one may fall outside the clip.
  const Coord bLo = s.MajorX ? clip.Y0 : clip.X0, bHi = s.MajorX ? clip.Y1 : clip.X1;
  for (Coord k = 0; k < count; ++k) {
    if ((pattern >> bit) & 1u) {
      for (Coord m = std::max(b - 1, bLo); m <= std::min(b + 1, bHi); ++m)
        *PixelAddress(xOf(a, m), yOf(a, m)) = color;
    }
    bit = (bit + 1) & 15u;
    a += s.Sa;
    rem += s.K;
    if (rem >= s.N) {
      rem -= s.N;
      b += s.Sb;
    }
  }
  return end;
}

}  // namespace device

namespace {

void DrawLine(Coord x1, Coord y1, Coord x2, Coord y2) {
  const device::State& s = Graph.St;
  const Coord sx1 = device::ScreenX(x1), sy1 = device::ScreenY(y1);
  const Coord sx2 = device::ScreenX(x2), sy2 = device::ScreenY(y2);
  const std::uint8_t color = static_cast<std::uint8_t>(s.Color);
  const std::uint16_t pattern = device::CurrentLinePattern();
  const ClipRect clip = device::CurrentClip();
  device::StyledLine(sx1, sy1, sx2, sy2, color, pattern, s.LineThickness, clip);
  device::RecordLine(sx1, sy1, sx2, sy2, color, pattern, s.LineThickness, clip);
}

}  // namespace

void MoveTo(int x, int y) {
  Graph.St.PenX = x;
  Graph.St.PenY = y;
}

void LineTo(int x, int y) {
  DrawLine(Graph.St.PenX, Graph.St.PenY, x, y);
  MoveTo(x, y);
}

void Line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2); }

void PolyLineTo(const LinePoint* points, std::size_t count) {
  if (count == 0) return;
  const device::State& s = Graph.St;
  const auto color = static_cast<std::uint8_t>(s.Color);
  const std::uint16_t pattern = device::CurrentLinePattern();
  const device::ClipRect clip = device::CurrentClip();
  const Coord left = s.View.Left, top = s.View.Top;
  Coord x = device::ScreenX(s.PenX), y = device::ScreenY(s.PenY);
  if (pattern == SolidPattern && s.LineThickness != ThickWidth) {
    for (std::size_t i = 0; i < count; ++i) {
      const Coord nx = points[i].X + left, ny = points[i].Y + top;
      if (clip.Contains(x, y) && clip.Contains(nx, ny)) {
        const Coord dx = nx - x, dy = ny - y;
        if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
          // A step to a neighbour, the most common segment of a dense curve:
          // its two pixels.
          std::uint8_t* p = Graph.Fb.Pixels.data() + y * Graph.Fb.Width + x;
          *p = color;
          p[dy * Graph.Fb.Width + dx] = color;
        } else {
          SolidLineInside(x, y, nx, ny, color);
        }
      } else {
        device::ThinLine(x, y, nx, ny, color, pattern, clip);
      }
      // Recorded as LineTo records: consecutive segments join one polyline.
      device::RecordLine(x, y, nx, ny, color, pattern, s.LineThickness, clip);
      x = nx;
      y = ny;
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const Coord nx = points[i].X + left, ny = points[i].Y + top;
      device::StyledLine(x, y, nx, ny, color, pattern, s.LineThickness, clip);
      device::RecordLine(x, y, nx, ny, color, pattern, s.LineThickness, clip);
      x = nx;
      y = ny;
    }
  }
  MoveTo(points[count - 1].X, points[count - 1].Y);
}

void PatternPolyLine(PatternPen& pen, const LinePoint* points, std::size_t count,
                     std::uint16_t pattern, int thickness) {
  const device::State& s = Graph.St;
  const auto color = static_cast<std::uint8_t>(s.Color);
  const int width = thickness == ThickWidth ? ThickWidth : NormWidth;
  const device::ClipRect clip = device::CurrentClip();
  Coord x = device::ScreenX(pen.X), y = device::ScreenY(pen.Y);
  int phase = pen.Phase & 15;
  for (std::size_t i = 0; i < count; ++i) {
    const Coord nx = device::ScreenX(points[i].X), ny = device::ScreenY(points[i].Y);
    const int end = device::PatternSegment(x, y, nx, ny, color, pattern, phase, width, clip);
    device::RecordPatternLine(x, y, nx, ny, color, pattern, phase, end, width, clip);
    x = nx;
    y = ny;
    phase = end;
  }
  if (count == 0) return;
  pen.X = points[count - 1].X;
  pen.Y = points[count - 1].Y;
  pen.Phase = phase;
}

int GetX() { return Graph.St.PenX; }
int GetY() { return Graph.St.PenY; }

void Rectangle(int x1, int y1, int x2, int y2) {
  const Coord left = std::min(x1, x2), right = std::max(x1, x2);
  const Coord top = std::min(y1, y2), bottom = std::max(y1, y2);
  // A thick outline's horizontal sides reach over the corners, so that the
  // corners are square instead of notched.
  const Coord over = Graph.St.LineThickness == ThickWidth ? 1 : 0;
  DrawLine(left - over, top, right + over, top);
  DrawLine(right, top, right, bottom);
  DrawLine(right + over, bottom, left - over, bottom);
  DrawLine(left, bottom, left, top);
}

void PutPixel(int x, int y, int color) {
  const Coord sx = device::ScreenX(x), sy = device::ScreenY(y);
  if (!device::CurrentClip().Contains(sx, sy)) return;
  *device::PixelAddress(sx, sy) = device::ColorIndex(color);
  device::RecordDot(sx, sy, device::ColorIndex(color));
}

int GetPixel(int x, int y) {
  const Coord sx = device::ScreenX(x), sy = device::ScreenY(y);
  if (sx < 0 || sy < 0 || sx >= Graph.Fb.Width || sy >= Graph.Fb.Height) return 0;
  return *device::PixelAddress(sx, sy);
}

}  // namespace lumaplot
