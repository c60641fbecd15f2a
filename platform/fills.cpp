// Spans, bars, the twelve fill patterns and clearing.
//
// Fill patterns are 8 x 8 masks aligned to screen coordinates (pixel (x, y)
// takes bit 7 - x % 8 of row y % 8), so that neighbouring bars tile. A 1 bit is
// painted in the fill colour, a 0 bit in the background colour.
#include <algorithm>
#include <array>
#include <cstring>

#include "lumaplot/platform/device_state.h"

namespace lumaplot {

using device::ClipRect;
using device::Coord;
using device::Graph;

namespace {

using PatternRows = std::array<std::uint8_t, 8>;

constexpr std::array<PatternRows, 12> FillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill: horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill: / one pixel wide
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // SlashFill: / three pixels wide
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // BkSlashFill: \ three pixels wide
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill: \ one pixel wide
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // HatchFill: square grid
    {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x81},  // XHatchFill: two-pixel diagonals
    {0xF0, 0x00, 0x0F, 0x00, 0xF0, 0x00, 0x0F, 0x00},  // InterleaveFill: staggered dashes
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
}};

// Wider than any emulated screen (720 pixels) plus one pattern period.
constexpr Coord MaxRowBytes = 1024;

}  // namespace

namespace device {

const std::uint8_t* FillPatternRows(int pattern) {
  if (pattern < 0 || pattern >= static_cast<int>(FillPatterns.size()))
    return FillPatterns[0].data();
  return FillPatterns[static_cast<std::size_t>(pattern)].data();
}

void FillSpan(Coord y, Coord x0, Coord x1, std::uint8_t color, const ClipRect& clip) {
  if (x1 < x0) std::swap(x0, x1);
  if (y < clip.Y0 || y > clip.Y1) return;
  x0 = std::max(x0, clip.X0);
  x1 = std::min(x1, clip.X1);
  if (x1 < x0) return;
  CheckInside(x0, y, "a span");
  CheckInside(x1, y, "a span");
  std::memset(PixelAddress(x0, y), color, static_cast<std::size_t>(x1 - x0 + 1));
}

void FillPatternRect(Coord x1, Coord y1, Coord x2, Coord y2, int pattern, std::uint8_t color,
                     std::uint8_t background, const ClipRect& clip) {
  const Coord left = std::max(std::min(x1, x2), clip.X0);
  const Coord right = std::min(std::max(x1, x2), clip.X1);
  const Coord top = std::max(std::min(y1, y2), clip.Y0);
  const Coord bottom = std::min(std::max(y1, y2), clip.Y1);
  if (left > right || top > bottom) return;
  CheckInside(left, top, "a bar");
  CheckInside(right, bottom, "a bar");
  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  const std::size_t stride = static_cast<std::size_t>(Graph.Fb.Width);
  std::uint8_t* row = PixelAddress(left, top);
  const Coord rows = bottom - top + 1;

  if (pattern == SolidFill || pattern == EmptyFill) {
    const std::uint8_t value = pattern == SolidFill ? color : background;
    if (width == stride) {
      std::memset(row, value, width * static_cast<std::size_t>(rows));
    } else {
      for (Coord k = 0; k < rows; ++k, row += stride) std::memset(row, value, width);
    }
    return;
  }

  // Each of the (at most 8) pattern rows met is expanded once, then copied.
  assert(static_cast<Coord>(width) <= MaxRowBytes);
  std::uint8_t expanded[8][MaxRowBytes];
  const std::uint8_t* masks = FillPatternRows(pattern);
  const Coord built = std::min<Coord>(rows, 8);
  for (Coord k = 0; k < built; ++k) {
    const std::uint8_t mask = masks[(top + k) & 7];
    std::uint8_t* out = expanded[(top + k) & 7];
    // One period starting at column left, then doubled up to the width.
    std::uint8_t period[8];
    for (int j = 0; j < 8; ++j)
      period[j] = (mask >> (7 - ((left + j) & 7))) & 1u ? color : background;
    std::size_t done = std::min<std::size_t>(8, width);
    std::memcpy(out, period, done);
    while (done < width) {
      const std::size_t more = std::min(done, width - done);
      std::memcpy(out + done, out, more);
      done += more;
    }
  }
  for (Coord k = 0; k < rows; ++k, row += stride) std::memcpy(row, expanded[(top + k) & 7], width);
}

}  // namespace device

void Bar(int x1, int y1, int x2, int y2) {
  const device::State& s = Graph.St;
  const Coord sx1 = device::ScreenX(x1), sy1 = device::ScreenY(y1);
  const Coord sx2 = device::ScreenX(x2), sy2 = device::ScreenY(y2);
  const std::uint8_t color = static_cast<std::uint8_t>(s.FillColor);
  const std::uint8_t background = static_cast<std::uint8_t>(s.BkColor);
  const ClipRect clip = device::CurrentClip();
  device::FillPatternRect(sx1, sy1, sx2, sy2, s.FillPattern, color, background, clip);
  device::RecordBar(sx1, sy1, sx2, sy2, s.FillPattern, color, background, clip);
}

void ClearViewPort() {
  const device::ViewPortState& v = Graph.St.View;
  const ClipRect screen{0, 0, Graph.Fb.Width - 1, Graph.Fb.Height - 1};
  const std::uint8_t bk = static_cast<std::uint8_t>(Graph.St.BkColor);
  device::FillPatternRect(v.Left, v.Top, v.Right, v.Bottom, EmptyFill, bk, bk, screen);
  device::RecordBar(v.Left, v.Top, v.Right, v.Bottom, EmptyFill, bk, bk, screen);
  MoveTo(0, 0);
}

void ClearDevice() {
  Graph.St.View = {0, 0, Graph.Fb.Width - 1, Graph.Fb.Height - 1, Graph.St.View.Clip};
  ClearViewPort();
}

}  // namespace lumaplot
