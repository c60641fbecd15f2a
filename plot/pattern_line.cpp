#include "lumaplot/plot/pattern_line.h"

#include "lumaplot/platform/graph.h"

namespace lumaplot {

void PatternLineStart(std::uint16_t pattern, Byte width) {
  for (int i = 0; i < 16; ++i) PatternLine.PatternBits[i] = ((pattern >> i) & 1) != 0;
  PatternLine.PatternPhase = 0;
  PatternLine.PatternWidth = width;
}

// The device's pattern line steps and clips exactly as this line is defined
// (graph.h), and records the segment as a line for the vector pictures.
void PatternLineTo(int x, int y) {
  PatternLineState& s = PatternLine;
  std::uint16_t pattern = 0;
  for (int i = 0; i < 16; ++i)
    pattern |= static_cast<std::uint16_t>(s.PatternBits[i] ? 1u << i : 0u);
  PatternPen pen{s.PenX, s.PenY, s.PatternPhase};
  const LinePoint to{x, y};
  PatternPolyLine(pen, &to, 1, pattern, s.PatternWidth == 3 ? ThickWidth : NormWidth);
  s.PenX = pen.X;
  s.PenY = pen.Y;
  s.PatternPhase = pen.Phase;
}

}  // namespace lumaplot
