#include "lumaplot/plot/pattern_line.h"

#include <cstdlib>

#include "lumaplot/platform/graph.h"

namespace lumaplot {

void PatternLineStart(std::uint16_t pattern, Byte width) {
  for (int i = 0; i < 16; ++i) PatternLine.PatternBits[i] = ((pattern >> i) & 1) != 0;
  PatternLine.PatternPhase = 0;
  PatternLine.PatternWidth = width;
}

// Each segment is stepped along its longer side with one extra step, so that
// pixel I lies at (DX' * I / N, DY' * I / N) from the pen, truncating; the
// last pixel is the end point. 64-bit products keep far-away (clamped 16-bit)
// end points exact.
void PatternLineTo(int x, int y) {
  PatternLineState& s = PatternLine;
  const std::int64_t dx = std::int64_t(x) - s.PenX;
  const std::int64_t dy = std::int64_t(y) - s.PenY;
  const std::int64_t ex = dx >= 0 ? dx + 1 : dx - 1;
  const std::int64_t ey = dy >= 0 ? dy + 1 : dy - 1;
  const std::int64_t ax = std::llabs(ex), ay = std::llabs(ey);
  const std::int64_t n = ay > ax ? ay : ax;
  const bool flat = n > ay;
  const bool thick = s.PatternWidth == 3;
  const int c = GetColor();

  int px = s.PenX, py = s.PenY;
  int phase = s.PatternPhase;
  for (std::int64_t i = 0; i < n; ++i) {
    px = int(ex * i / n + s.PenX);
    py = int(ey * i / n + s.PenY);
    if (s.PatternBits[phase]) {
      PutPixel(px, py, c);
      if (thick) {
        if (flat) {
          PutPixel(px, py - 1, c);
          PutPixel(px, py + 1, c);
        } else {
          PutPixel(px - 1, py, c);
          PutPixel(px + 1, py, c);
        }
      }
    }
    phase = (phase + 1) & 15;
  }
  s.PenX = px;
  s.PenY = py;
  s.PatternPhase = int((n - 1 + s.PatternPhase) % 16);
}

}  // namespace lumaplot
