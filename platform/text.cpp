// Text in the 8 x 8 code page 437 font, horizontal, magnified by a whole
// factor. Only the glyphs' set pixels are drawn (the background shows
// through), clipped pixel by pixel to the clip rectangle.
#include <algorithm>
#include <cstring>

#include "lumaplot/platform/device_state.h"
#include "lumaplot/platform/font.h"

namespace lumaplot {

using device::ClipRect;
using device::Coord;
using device::Graph;

namespace {

constexpr int GlyphSize = 8;  // pixels, both ways, at magnification 1
constexpr int MaxTextSize = 10;

// A glyph wholly inside the clip rectangle: straight into the framebuffer.
void DrawGlyphInside(const std::uint8_t* rows, Coord left, Coord top, int size,
                     std::uint8_t color) {
  const std::ptrdiff_t stride = Graph.Fb.Width;
  std::uint8_t* line = device::PixelAddress(left, top);
  for (int r = 0; r < GlyphSize; ++r) {
    const unsigned bits = rows[r];
    for (int k = 0; k < size; ++k, line += stride) {
      if (bits == 0) continue;
      if (size == 1) {
        for (int b = 0; b < GlyphSize; ++b) {
          if (bits & (0x80u >> b)) line[b] = color;
        }
      } else {
        for (int b = 0; b < GlyphSize; ++b) {
          if (bits & (0x80u >> b))
            std::memset(line + b * size, color, static_cast<std::size_t>(size));
        }
      }
    }
  }
}

void DrawGlyph(unsigned char c, Coord left, Coord top, int size, std::uint8_t color,
               const ClipRect& clip) {
  const Coord extent = GlyphSize * size;
  if (left > clip.X1 || top > clip.Y1 || left + extent - 1 < clip.X0 ||
      top + extent - 1 < clip.Y0) {
    return;
  }
  const std::uint8_t* rows = Font8x8[c];
  if (left >= clip.X0 && top >= clip.Y0 && left + extent - 1 <= clip.X1 &&
      top + extent - 1 <= clip.Y1) {
    device::CheckInside(left, top, "text");
    device::CheckInside(left + extent - 1, top + extent - 1, "text");
    DrawGlyphInside(rows, left, top, size, color);
    return;
  }
  // Partly outside: pixel by pixel (as spans of the magnified pixels).
  for (int r = 0; r < GlyphSize; ++r) {
    const std::uint8_t bits = rows[r];
    if (bits == 0) continue;
    for (int k = 0; k < size; ++k) {
      const Coord y = top + r * size + k;
      if (y < clip.Y0 || y > clip.Y1) continue;
      for (int b = 0; b < GlyphSize; ++b) {
        if (!((bits << b) & 0x80)) continue;
        const Coord x0 = left + b * size;
        device::FillSpan(y, x0, x0 + size - 1, color, clip);
      }
    }
  }
}

}  // namespace

void SetTextJustify(int horiz, int vert) {
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    Graph.Result = GrError;
    return;
  }
  Graph.St.HorizJustify = horiz;
  Graph.St.VertJustify = vert;
}

void SetTextStyle(int font, int direction, int charSize) {
  // FIXME: only the default font, written horizontally: the library's callers
  // use nothing else; other fonts and vertical text draw as that.
  (void)font;
  (void)direction;
  Graph.St.TextSize = std::clamp(charSize, 1, MaxTextSize);
}

int TextWidth(const std::string& text) {
  return GlyphSize * Graph.St.TextSize * static_cast<int>(text.size());
}

int TextHeight(const std::string& text) {
  (void)text;
  return GlyphSize * Graph.St.TextSize;
}

void OutTextXY(int x, int y, const std::string& text) {
  const device::State& s = Graph.St;
  const Coord width = static_cast<Coord>(GlyphSize) * s.TextSize * static_cast<Coord>(text.size());
  const Coord height = GlyphSize * s.TextSize;
  Coord left = device::ScreenX(x), top = device::ScreenY(y);
  if (s.HorizJustify == CenterText) left -= width / 2;
  if (s.HorizJustify == RightText) left -= width;
  if (s.VertJustify == CenterText) top -= height / 2;
  if (s.VertJustify == BottomText) top -= height;

  const ClipRect clip = device::CurrentClip();
  if (clip.Empty() || top > clip.Y1 || top + height - 1 < clip.Y0) return;
  const Coord step = GlyphSize * s.TextSize;
  const std::uint8_t color = static_cast<std::uint8_t>(s.Color);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Coord gx = left + static_cast<Coord>(i) * step;
    if (gx > clip.X1) break;
    DrawGlyph(static_cast<unsigned char>(text[i]), gx, top, s.TextSize, color, clip);
  }
  device::RecordText(left, top, text, clip);
}

void OutText(const std::string& text) {
  OutTextXY(Graph.St.PenX, Graph.St.PenY, text);
  if (Graph.St.HorizJustify == LeftText) Graph.St.PenX += TextWidth(text);
}

}  // namespace lumaplot
