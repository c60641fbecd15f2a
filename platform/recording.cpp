// The drawing record (recording.h): what each drawing call appends, what a
// covering call drops, the replay that proves the record whole, and the vector
// form of the device's line.
#include "lumaplot/platform/recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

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

// After drops, the pools still hold what the dropped operations used: copied
// anew once more than half of them is dead.
void Compact(Recording& r) {
  std::size_t points = 0, text = 0, raster = 0;
  for (const RecordedOp& op : r.Ops) {
    if (op.Kind == RecordKind::Lines || op.Kind == RecordKind::Dots) points += op.Count;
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

void RecordLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color, std::uint16_t pattern,
                int thickness, const ClipRect& clip) {
  if (!Graph.RecordWanted || clip.Empty() || pattern == 0) return;
  const PixelRect bounds =
      Intersect(Around(x1, y1, x2, y2, thickness == ThickWidth ? 1 : 0), RectOf(clip));
  if (bounds.Empty() || !Recordable()) return;
  Recording& r = Graph.Record;
  // A line that goes on from where the last one ended, drawn alike, extends it.
  if (!r.Ops.empty()) {
    RecordedOp& last = r.Ops.back();
    if (last.Kind == RecordKind::Lines && last.Color == color && last.LinePattern == pattern &&
        last.Thickness == thickness && last.Clip == RectOf(clip) &&
        last.First + last.Count == r.Points.size() && r.Points.back().X == x1 &&
        r.Points.back().Y == y1) {
      r.Points.push_back({x2, y2});
      ++last.Count;
      last.Area = Union(last.Area, bounds);
      return;
    }
  }
  RecordedOp op = StateOp(RecordKind::Lines, clip);
  op.Color = color;
  op.LinePattern = pattern;
  op.Thickness = static_cast<std::uint8_t>(thickness);
  op.Area = bounds;
  op.First = static_cast<std::uint32_t>(r.Points.size());
  op.Count = 2;
  r.Points.push_back({x1, y1});
  r.Points.push_back({x2, y2});
  r.Ops.push_back(op);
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

void RecordCircle(Coord cx, Coord cy, Coord rx, Coord ry, const ClipRect& clip) {
  const PixelRect bounds = Intersect(Around(cx - rx, cy - ry, cx + rx, cy + ry, 1), RectOf(clip));
  if (bounds.Empty() || !Recordable()) return;
  RecordedOp op = StateOp(RecordKind::Circle, clip);
  op.Area = bounds;
  op.Cx = cx;
  op.Cy = cy;
  op.Rx = rx;
  op.Ry = ry;
  Graph.Record.Ops.push_back(op);
}

void RecordPie(Coord cx, Coord cy, Coord rx, Coord ry, int startAngle, int endAngle,
               const ClipRect& clip) {
  const PixelRect bounds = Intersect(Around(cx - rx, cy - ry, cx + rx, cy + ry, 1), RectOf(clip));
  if (bounds.Empty() || !Recordable()) return;
  RecordedOp op = StateOp(RecordKind::Pie, clip);
  op.Area = bounds;
  op.Cx = cx;
  op.Cy = cy;
  op.Rx = rx;
  op.Ry = ry;
  op.StartAngle = startAngle;
  op.EndAngle = endAngle;
  Graph.Record.Ops.push_back(op);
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

}  // namespace lumaplot
