// The engine's own pattern line: a dashed polyline whose 16-bit pattern runs on
// across the corners instead of starting again at each segment (used for
// curves when ContinuousPattern is set). The device draws and records it
// (PatternPolyLine, platform/graph.h); this is its state as the engine keeps
// it. Coordinates are relative to the current viewport; pixels are clipped by
// the device.
#pragma once

#include <array>
#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

struct PatternLineState {
  std::array<bool, 16> PatternBits{};  // bit 0 of the pattern first
  int PatternPhase = 0;                // 0..15: pattern bit of the pen's pixel
  Byte PatternWidth = 1;               // 3 thick, anything else one pixel wide
  int PenX = 0, PenY = 0;              // pen, pixels relative to the viewport
};

inline PatternLineState PatternLine;

// Loads the pattern and width and restarts the pattern at bit 0. The pen is
// set by the caller (PatternLine.PenX / PenY).
void PatternLineStart(std::uint16_t pattern, Byte width);

// Draws from the pen to (x, y) in the current colour and moves the pen there.
// The first pixel of a segment is the last of the one before, drawn with the
// same pattern bit. Width 3 adds a pixel above and below each set pixel of a
// flat segment, and left and right of a steep or diagonal one.
void PatternLineTo(int x, int y);

}  // namespace lumaplot
