// The drawing record (recording.h): what each drawing call appends, what a
// covering call drops, the replay that proves the record whole, and the vector
// form of the device's line.
#include "lumaplot/platform/recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "lumaplot/platform/device_state.h"

namespace lumaplot {

using device::ClipRect;
using device::Coord;
using device::Graph;

namespace {

// Beyond this the record is folded into one block of the screen's pixels, so
// that drawing that never clears (a dynamic plot left running) holds a bounded
// amount of memory. A plot page records some hundred kilobytes.
constexpr std::size_t MaxRecordBytes = std::size_t{8} << 20;

PixelRect RectOf(const ClipRect& c) { return {c.X0, c.Y0, c.X1, c.Y1}; }

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.X0, b.X0), std::max(a.Y0, b.Y0), std::min(a.X1, b.X1), std::min(a.Y1, b.Y1)};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1), std::max(a.Y1, b.Y1)};
}

PixelRect Around(Coord x0, Coord y0, Coord x1, Coord y1, Coord grow) {
  return {std::min(x0, x1) - grow, std::min(y0, y1) - grow, std::max(x0, x1) + grow,
          std::max(y0, y1) + grow};
}

std::size_t RecordBytes(const Recording& r) {
  return r.Ops.size() * sizeof(RecordedOp) + r.Points.size() * sizeof(ScreenPoint) + r.Text.size() +
         r.Raster.size();
}

std::size_t RasterBytes(const RecordedOp& op) {
  return static_cast<std::size_t>((op.Area.X1 - op.Area.X0 + 1) * (op.Area.Y1 - op.Area.Y0 + 1));
}

bool UsesPoints(RecordKind kind) {
  return kind == RecordKind::Lines || kind == RecordKind::PatternLines || kind == RecordKind::Dots;
}

// After drops, the pools still hold what the dropped operations used: copied
// anew once more than half of them is dead.
void Compact(Recording& r) {
  std::size_t points = 0, text = 0, raster = 0;
  for (const RecordedOp& op : r.Ops) {
    if (UsesPoints(op.Kind)) points += op.Count;
    if (op.Kind == RecordKind::Text) text += op.Count;
    if (op.Kind == RecordKind::Pixels) raster += RasterBytes(op);
  }
  if (2 * points >= r.Points.size() && 2 * text >= r.Text.size() && 2 * raster >= r.Raster.size()) {
    return;
  }
  Recording fresh;
  fresh.Ops = std::move(r.Ops);
  fresh.Points.reserve(points);
  fresh.Text.reserve(text);
  fresh.Raster.reserve(raster);
  for (RecordedOp& op : fresh.Ops) {
    switch (op.Kind) {
      case RecordKind::Lines:
      case RecordKind::PatternLines:
      case RecordKind::Dots: {
        const auto from = r.Points.begin() + op.First;
        op.First = static_cast<std::uint32_t>(fresh.Points.size());
        fresh.Points.insert(fresh.Points.end(), from, from + op.Count);
        break;
      }
      case RecordKind::Text:
        fresh.Text.append(r.Text, op.First, op.Count);
        op.First = static_cast<std::uint32_t>(fresh.Text.size() - op.Count);
        break;
      case RecordKind::Pixels: {
        const auto from = r.Raster.begin() + op.First;
        op.First = static_cast<std::uint32_t>(fresh.Raster.size());
        fresh.Raster.insert(fresh.Raster.end(), from,
                            from + static_cast<std::ptrdiff_t>(RasterBytes(op)));
        break;
      }
      default:
        break;
    }
  }
  r = std::move(fresh);
}

// Drops every operation whose pixels all lie inside cover (which is about to
// be painted over whole).
void DropCovered(const PixelRect& cover) {
  Recording& r = Graph.Record;
  const auto end = std::remove_if(r.Ops.begin(), r.Ops.end(),
                                  [&](const RecordedOp& op) { return op.Area.Inside(cover); });
  if (end == r.Ops.end()) return;
  r.Ops.erase(end, r.Ops.end());
  if (r.Ops.empty()) {
    r.Points.clear();
    r.Text.clear();
    r.Raster.clear();
    return;
  }
  Compact(r);
}

void AppendPixels(Recording& r, const PixelRect& area) {
  RecordedOp op;
  op.Kind = RecordKind::Pixels;
  op.Area = area;
  op.Clip = area;
  op.First = static_cast<std::uint32_t>(r.Raster.size());
  const std::size_t w = static_cast<std::size_t>(area.X1 - area.X0 + 1);
  for (Coord y = area.Y0; y <= area.Y1; ++y) {
    const std::uint8_t* row = device::PixelAddress(area.X0, y);
    r.Raster.insert(r.Raster.end(), row, row + w);
  }
  r.Ops.push_back(op);
}

// True when the call should be recorded: recording is on and the record is
// within its bound. Over the bound, the record becomes the screen's pixels
// (the calling operation's already among them).
bool Recordable() {
  if (!Graph.RecordOn || !Graph.RecordWanted || Graph.Fb.Width <= 0) return false;
  Recording& r = Graph.Record;
  if (RecordBytes(r) <= MaxRecordBytes) return true;
  r = Recording{};
  AppendPixels(r, {0, 0, Graph.Fb.Width - 1, Graph.Fb.Height - 1});
  return false;
}

RecordedOp StateOp(RecordKind kind, const ClipRect& clip) {
  const device::State& s = Graph.St;
  RecordedOp op;
  op.Kind = kind;
  op.Color = static_cast<std::uint8_t>(s.Color);
  op.FillColor = static_cast<std::uint8_t>(s.FillColor);
  op.BkColor = static_cast<std::uint8_t>(s.BkColor);
  op.FillPattern = static_cast<std::uint8_t>(s.FillPattern);
  op.Thickness = static_cast<std::uint8_t>(s.LineThickness);
  op.TextSize = static_cast<std::uint8_t>(s.TextSize);
  op.Clip = RectOf(clip);
  return op;
}

}  // namespace

const Recording& CurrentRecording() { return Graph.Record; }

void SetRecording(bool on) {
  if (on == Graph.RecordWanted) return;
  Graph.RecordWanted = on;
  Graph.Record = Recording{};
  if (on && Graph.Fb.Width > 0) {
    AppendPixels(Graph.Record, {0, 0, Graph.Fb.Width - 1, Graph.Fb.Height - 1});
  }
}

bool RecordingOn() { return Graph.RecordWanted; }

const std::uint8_t* FillPatternMask(int pattern) { return device::FillPatternRows(pattern); }

namespace device {

void RecordReset() { Graph.Record = Recording{}; }

namespace {

// How a segment of a polyline was drawn.
struct SegmentStyle {
  RecordKind Kind;
  std::uint8_t Color;
  std::uint16_t Pattern;
  int Thickness;
  int Phase, EndPhase;  // the pattern line's; 0 for the device's line
};

// Appends the segment (x1, y1) - (x2, y2): one that goes on from where the
// last operation ended, drawn alike, extends it.
void AppendSegment(const SegmentStyle& style, Coord x1, Coord y1, Coord x2, Coord y2,
                   const ClipRect& clip) {
  const PixelRect area = RectOf(clip);
  const PixelRect bounds =
      Intersect(Around(x1, y1, x2, y2, style.Thickness == ThickWidth ? 1 : 0), area);
  if (bounds.Empty() || !Recordable()) return;
  Recording& r = Graph.Record;
  if (!r.Ops.empty()) {
    RecordedOp& last = r.Ops.back();
    if (last.Kind == style.Kind && last.Color == style.Color && last.LinePattern == style.Pattern &&
        last.Thickness == style.Thickness && last.EndPhase == style.Phase && last.Clip == area &&
        last.First + last.Count == r.Points.size() && r.Points.back().X == x1 &&
        r.Points.back().Y == y1) {
      r.Points.push_back({x2, y2});
      ++last.Count;
      last.Area = Union(last.Area, bounds);
      last.EndPhase = static_cast<std::uint8_t>(style.EndPhase);
      return;
    }
  }
  RecordedOp op = StateOp(style.Kind, clip);
  op.Color = style.Color;
  op.LinePattern = style.Pattern;
  op.Thickness = static_cast<std::uint8_t>(style.Thickness);
  op.Phase = static_cast<std::uint8_t>(style.Phase);
  op.EndPhase = static_cast<std::uint8_t>(style.EndPhase);
  op.Area = bounds;
  op.First = static_cast<std::uint32_t>(r.Points.size());
  op.Count = 2;
  r.Points.push_back({x1, y1});
  r.Points.push_back({x2, y2});
  r.Ops.push_back(op);
}

}  // namespace

void RecordLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color, std::uint16_t pattern,
                int thickness, const ClipRect& clip) {
  if (!Graph.RecordWanted || clip.Empty() || pattern == 0) return;
  AppendSegment({RecordKind::Lines, color, pattern, thickness, 0, 0}, x1, y1, x2, y2, clip);
}

void RecordPatternLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color,
                       std::uint16_t pattern, int phase, int endPhase, int thickness,
                       const ClipRect& clip) {
  if (!Graph.RecordWanted || clip.Empty() || pattern == 0) return;
  AppendSegment({RecordKind::PatternLines, color, pattern, thickness, phase, endPhase}, x1, y1, x2,
                y2, clip);
}

void RecordBar(Coord x1, Coord y1, Coord x2, Coord y2, int pattern, std::uint8_t color,
               std::uint8_t background, const ClipRect& clip) {
  const PixelRect area = Intersect(Around(x1, y1, x2, y2, 0), RectOf(clip));
  if (area.Empty() || !Recordable()) return;
  DropCovered(area);
  RecordedOp op = StateOp(RecordKind::Bar, clip);
  op.FillPattern = static_cast<std::uint8_t>(pattern);
  op.FillColor = color;
  op.BkColor = background;
  op.Area = area;
  Graph.Record.Ops.push_back(op);
}

namespace {

void AppendEllipse(RecordKind kind, Coord cx, Coord cy, Coord rx, Coord ry, int startAngle,
                   int endAngle, const ClipRect& clip) {
  const PixelRect bounds = Intersect(Around(cx - rx, cy - ry, cx + rx, cy + ry, 1), RectOf(clip));
  if (bounds.Empty() || !Recordable()) return;
  RecordedOp op = StateOp(kind, clip);
  op.Area = bounds;
  op.Cx = cx;
  op.Cy = cy;
  op.Rx = rx;
  op.Ry = ry;
  op.StartAngle = startAngle;
  op.EndAngle = endAngle;
  Graph.Record.Ops.push_back(op);
}

}  // namespace

void RecordCircle(Coord cx, Coord cy, Coord rx, Coord ry, const ClipRect& clip) {
  AppendEllipse(RecordKind::Circle, cx, cy, rx, ry, 0, 0, clip);
}

void RecordPie(Coord cx, Coord cy, Coord rx, Coord ry, int startAngle, int endAngle,
               const ClipRect& clip) {
  AppendEllipse(RecordKind::Pie, cx, cy, rx, ry, startAngle, endAngle, clip);
}

void RecordText(Coord left, Coord top, const std::string& text, const ClipRect& clip) {
  if (text.empty()) return;
  const Coord cell = 8 * Graph.St.TextSize;
  const PixelRect bounds = Intersect(
      {left, top, left + cell * static_cast<Coord>(text.size()) - 1, top + cell - 1}, RectOf(clip));
  if (bounds.Empty() || !Recordable()) return;
  Recording& r = Graph.Record;
  RecordedOp op = StateOp(RecordKind::Text, clip);
  op.Area = bounds;
  op.Cx = left;
  op.Cy = top;
  op.First = static_cast<std::uint32_t>(r.Text.size());
  op.Count = static_cast<std::uint32_t>(text.size());
  r.Text += text;
  r.Ops.push_back(op);
}

void RecordDot(Coord x, Coord y, std::uint8_t color) {
  if (!Recordable()) return;
  Recording& r = Graph.Record;
  const PixelRect at{x, y, x, y};
  if (!r.Ops.empty()) {
    RecordedOp& last = r.Ops.back();
    if (last.Kind == RecordKind::Dots && last.Color == color &&
        last.First + last.Count == r.Points.size()) {
      r.Points.push_back({x, y});
      ++last.Count;
      last.Area = Union(last.Area, at);
      return;
    }
  }
  RecordedOp op;
  op.Kind = RecordKind::Dots;
  op.Color = color;
  op.Area = at;
  op.Clip = {0, 0, Graph.Fb.Width - 1, Graph.Fb.Height - 1};
  op.First = static_cast<std::uint32_t>(r.Points.size());
  op.Count = 1;
  r.Points.push_back({x, y});
  r.Ops.push_back(op);
}

void RecordPixels(Coord x0, Coord y0, Coord x1, Coord y1) {
  const PixelRect area{x0, y0, x1, y1};
  if (area.Empty() || !Recordable()) return;
  DropCovered(area);
  AppendPixels(Graph.Record, area);
}

}  // namespace device

// [SECTION] Replay

namespace {

void Replay(const Recording& rec, const RecordedOp& op) {
  device::State& s = Graph.St;
  const ClipRect clip{op.Clip.X0, op.Clip.Y0, op.Clip.X1, op.Clip.Y1};
  s.View = {static_cast<int>(op.Clip.X0), static_cast<int>(op.Clip.Y0),
            static_cast<int>(op.Clip.X1), static_cast<int>(op.Clip.Y1), ClipOn};
  s.Color = op.Color;
  s.FillColor = op.FillColor;
  s.BkColor = op.BkColor;
  s.FillPattern = op.FillPattern;
  s.LineThickness = op.Thickness;
  s.TextSize = op.TextSize;
  s.HorizJustify = LeftText;
  s.VertJustify = TopText;
  const auto relX = [&](Coord x) { return static_cast<int>(x - op.Clip.X0); };
  const auto relY = [&](Coord y) { return static_cast<int>(y - op.Clip.Y0); };
  switch (op.Kind) {
    case RecordKind::Lines:
      for (std::uint32_t k = 0; k + 1 < op.Count; ++k) {
        const ScreenPoint& a = rec.Points[op.First + k];
        const ScreenPoint& b = rec.Points[op.First + k + 1];
        device::StyledLine(a.X, a.Y, b.X, b.Y, op.Color, op.LinePattern, op.Thickness, clip);
      }
      break;
    case RecordKind::PatternLines: {
      int phase = op.Phase;
      for (std::uint32_t k = 0; k + 1 < op.Count; ++k) {
        const ScreenPoint& a = rec.Points[op.First + k];
        const ScreenPoint& b = rec.Points[op.First + k + 1];
        phase = device::PatternSegment(a.X, a.Y, b.X, b.Y, op.Color, op.LinePattern, phase,
                                       op.Thickness, clip);
      }
      break;
    }
    case RecordKind::Bar:
      device::FillPatternRect(op.Area.X0, op.Area.Y0, op.Area.X1, op.Area.Y1, op.FillPattern,
                              op.FillColor, op.BkColor, clip);
      break;
    case RecordKind::Circle:
      Circle(relX(op.Cx), relY(op.Cy), static_cast<int>(op.Rx));
      break;
    case RecordKind::Pie:
      PieSlice(relX(op.Cx), relY(op.Cy), op.StartAngle, op.EndAngle, static_cast<int>(op.Rx));
      break;
    case RecordKind::Text:
      OutTextXY(relX(op.Cx), relY(op.Cy), std::string(rec.TextOf(op)));
      break;
    case RecordKind::Dots:
      for (std::uint32_t k = 0; k < op.Count; ++k) {
        const ScreenPoint& p = rec.Points[op.First + k];
        *device::PixelAddress(p.X, p.Y) = op.Color;
      }
      break;
    case RecordKind::Pixels: {
      const std::size_t w = static_cast<std::size_t>(op.Area.X1 - op.Area.X0 + 1);
      const std::uint8_t* src = rec.Raster.data() + op.First;
      for (Coord y = op.Area.Y0; y <= op.Area.Y1; ++y, src += w)
        std::memcpy(device::PixelAddress(op.Area.X0, y), src, w);
      break;
    }
  }
}

}  // namespace

std::vector<std::uint8_t> DrawRecording(const Recording& rec) {
  // The device draws into the framebuffer: it lends its memory and state to
  // the replay and gets them back untouched.
  std::vector<std::uint8_t> out(Graph.Fb.Pixels.size(), 0);
  std::swap(Graph.Fb.Pixels, out);
  const device::State saved = Graph.St;
  const bool wasOn = Graph.RecordOn;
  Graph.RecordOn = false;
  for (const RecordedOp& op : rec.Ops) Replay(rec, op);
  Graph.RecordOn = wasOn;
  Graph.St = saved;
  std::swap(Graph.Fb.Pixels, out);
  return out;
}

// [SECTION] The vector form of the device's line
//
// The device's line (lines.cpp) steps along its major axis a from the end with
// the smaller a: step i (0..n) puts a pixel at minor position
//   b(i) = b1 + sb * floor(i * m / n + 1/2).
// Across column a1 + i, the band whose minor centre line is
//   c(u) = b1 + 1/2 + sb * (u - a1 - 1/2) * m / n     (u along the major axis)
// and whose half-width is 1/2 holds exactly that pixel's centre: the pixel
// nearest the exact line. Ties (i * m / n + 1/2 whole) go to the far side; the
// band is moved a hair that way so that a centre-sampling renderer agrees. A
// thick line (three pixels across the major axis) is the same band 3 wide.

bool PrepareSegment(ScreenPoint from, ScreenPoint to, int thickness, const PixelRect& clip,
                    SegmentRuns* out) {
  constexpr double TieNudge = 1.0 / 256;
  const Coord dx = to.X - from.X, dy = to.Y - from.Y;
  const bool majorX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  Coord a1 = majorX ? from.X : from.Y, b1 = majorX ? from.Y : from.X;
  Coord a2 = majorX ? to.X : to.Y, b2 = majorX ? to.Y : to.X;
  const bool reversed = a2 < a1;
  if (reversed) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const Coord n = a2 - a1;
  const Coord sb = b2 >= b1 ? 1 : -1;
  SegmentRuns& s = *out;
  s.MajorX = majorX;
  s.A1 = static_cast<double>(a1);
  s.B1 = static_cast<double>(b1);
  s.Slope = n == 0 ? 0.0 : static_cast<double>(b2 - b1) / static_cast<double>(n);
  s.Half = thickness == ThickWidth ? 1.5 : 0.5;
  // Ties happen where i * m / n is half a whole number: only when n / gcd(m, n)
  // is even. Other lines (level, upright, diagonal ones) keep exact edges.
  const Coord m = (b2 - b1) * sb;
  const Coord g = std::gcd(m, n);
  s.Nudge = g != 0 && (n / g) % 2 == 0 ? TieNudge * static_cast<double>(sb) : 0.0;
  s.N = n;
  s.Reversed = reversed;

  // Only the steps near the clip rectangle: a far line's quads then stay
  // within a few pixels of the screen (renderers keep coordinates in few bits).
  const double aLo = static_cast<double>(majorX ? clip.X0 : clip.Y0) - 2;
  const double aHi = static_cast<double>(majorX ? clip.X1 : clip.Y1) + 2;
  const double bLo = static_cast<double>(majorX ? clip.Y0 : clip.X0) - 3;
  const double bHi = static_cast<double>(majorX ? clip.Y1 : clip.X1) + 3;
  double first = std::max(0.0, aLo - s.A1), last = std::min(static_cast<double>(n), aHi - s.A1);
  if (s.Slope == 0) {
    if (s.B1 < bLo || s.B1 > bHi) return false;
  } else {
    // b(i) ~ b1 + slope * i within [bLo, bHi].
    double i0 = (bLo - s.B1) / s.Slope, i1 = (bHi - s.B1) / s.Slope;
    if (i0 > i1) std::swap(i0, i1);
    first = std::max(first, std::floor(i0) - 1);
    last = std::min(last, std::ceil(i1) + 1);
  }
  if (first > last) return false;
  s.First = static_cast<Coord>(std::ceil(first));
  s.Last = static_cast<Coord>(std::floor(last));
  return s.First <= s.Last;
}

// [SECTION] The vector form of the pattern line
//
// Step I's pixel has its centre at major A1 + 1/2 + Sa * I, minor
// B1 + 1/2 + Sb * q(I), q(I) = floor(K * I / N). Any band of half-width 1/2
// (3/2 when thick) whose middle line m(I) has |q(I) - m(I)| < 1/2 holds each
// pixel's centre and none of its neighbours'. The minor offsets of a digital
// straight segment fit in a strip narrower than 1, and the middle of the
// narrowest such strip keeps the widest margin on both sides: the line a
// person sees in the pixels (level for a level run, the diagonal for a
// diagonal), not the stepping's own slope K / N.

namespace {

struct StepPoint {
  std::int64_t X = 0, Y = 0;
};

std::int64_t Cross(const StepPoint& o, const StepPoint& a, const StepPoint& b) {
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

}  // namespace

bool PreparePatternBand(ScreenPoint from, ScreenPoint to, int thickness, const PixelRect& clip,
                        PatternBand* out) {
  PatternSteps& s = out->Steps;
  if (!PreparePatternSteps(from, to, thickness, clip, &s)) return false;
  out->Half = thickness == ThickWidth ? 1.5 : 0.5;

  // The steps' offsets from the first in the clip, and their lower and upper
  // hulls (the offsets never fall, so both are chains from left to right).
  const __int128 start = static_cast<__int128>(s.K) * s.First;
  std::int64_t rem = static_cast<std::int64_t>(start % s.N), y = 0;
  std::vector<StepPoint> lower, upper;
  for (std::int64_t x = 0; x <= s.Last - s.First; ++x) {
    const StepPoint p{x, y};
    while (lower.size() >= 2 && Cross(lower[lower.size() - 2], lower.back(), p) <= 0)
      lower.pop_back();
    lower.push_back(p);
    while (upper.size() >= 2 && Cross(upper[upper.size() - 2], upper.back(), p) >= 0)
      upper.pop_back();
    upper.push_back(p);
    rem += s.K;
    if (rem >= s.N) {
      rem -= s.N;
      ++y;
    }
  }
  // The narrowest strip has a side along an edge of a hull: its slope is one
  // of theirs.
  const auto width = [&](double slope, double* lo, double* hi) {
    *lo = 1e300;
    *hi = -1e300;
    for (const StepPoint& p : lower)
      *lo = std::min(*lo, static_cast<double>(p.Y) - slope * static_cast<double>(p.X));
    for (const StepPoint& p : upper)
      *hi = std::max(*hi, static_cast<double>(p.Y) - slope * static_cast<double>(p.X));
    return *hi - *lo;
  };
  double bestSlope = 0, lo = 0, hi = 0;
  double best = width(0, &lo, &hi);
  for (const std::vector<StepPoint>* hull : {&lower, &upper}) {
    for (std::size_t k = 1; k < hull->size(); ++k) {
      const StepPoint& a = (*hull)[k - 1];
      const StepPoint& b = (*hull)[k];
      const double slope = static_cast<double>(b.Y - a.Y) / static_cast<double>(b.X - a.X);
      double l = 0, h = 0;
      const double w = width(slope, &l, &h);
      if (w < best) {
        best = w;
        bestSlope = slope;
      }
    }
  }
  width(bestSlope, &lo, &hi);
  out->Slope = bestSlope;
  out->Offset = static_cast<double>(start / s.N) + (lo + hi) / 2;
  return true;
}

Quad PatternRunQuad(const PatternBand& band, std::int64_t i0, std::int64_t i1) {
  const PatternSteps& s = band.Steps;
  // Major and minor of the run's ends, from the edge before step i0 to the
  // edge after step i1, and of the band's two sides there.
  const double u[2] = {static_cast<double>(i0) - 0.5, static_cast<double>(i1) + 0.5};
  double a[4], b[4];
  for (int e = 0; e < 2; ++e) {
    const double major = static_cast<double>(s.A1) + 0.5 + static_cast<double>(s.Sa) * u[e];
    const double middle = static_cast<double>(s.B1) + 0.5 +
                          static_cast<double>(s.Sb) *
                              (band.Offset + band.Slope * (u[e] - static_cast<double>(s.First)));
    a[e] = a[3 - e] = major;
    b[e] = middle - band.Half;
    b[3 - e] = middle + band.Half;
  }
  Quad q;
  for (int k = 0; k < 4; ++k) {
    q.X[k] = s.MajorX ? a[k] : b[k];
    q.Y[k] = s.MajorX ? b[k] : a[k];
  }
  // Clockwise on the screen (y downwards) has a positive shoelace sum.
  double twiceArea = 0;
  for (int k = 0; k < 4; ++k) twiceArea += q.X[k] * q.Y[(k + 1) % 4] - q.X[(k + 1) % 4] * q.Y[k];
  if (twiceArea < 0) {
    std::swap(q.X[1], q.X[3]);
    std::swap(q.Y[1], q.Y[3]);
  }
  return q;
}

}  // namespace lumaplot
