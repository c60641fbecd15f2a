// Private to the graphics device: its drawing state, the adapter memory it
// draws into and the clipped primitives that every operation of graph.h is
// built from. Not part of the public headers.
//
// Internally all geometry is in screen pixels held in 64-bit integers, so that
// a viewport offset added to any int coordinate can never overflow.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/recording.h"

namespace lumaplot::device {

using Coord = std::int64_t;

struct ViewPortState {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;  // screen pixels, inclusive
  bool Clip = true;
};

// Everything the drawing calls read or change, reset by InitGraph.
struct State {
  ViewPortState View;
  int Color = 15;
  int BkColor = 0;
  int LineStyle = SolidLn;
  std::uint16_t LinePattern = 0xFFFF;  // bit 0 is the line's first pixel
  int LineThickness = NormWidth;
  int FillPattern = SolidFill;
  int FillColor = 15;
  int HorizJustify = LeftText;
  int VertJustify = TopText;
  int TextSize = 1;
  int PenX = 0, PenY = 0;  // viewport relative
};

struct Device {
  Framebuffer Fb;
  const AdapterInfo* Adapter = nullptr;
  State St;
  bool Open = false;
  int Result = GrOk;
  std::string FailedPath;    // the driver path of the last -3
  Recording Record;          // the operations that make the screen (recording.cpp)
  bool RecordOn = true;      // off while a recording is replayed
  bool RecordWanted = true;  // the host's choice (SetRecording); kept through InitGraph
};

inline Device Graph;

// The part of the screen drawing may touch: the viewport when clipping is on,
// else the whole screen (an empty rectangle before InitGraph).
struct ClipRect {
  Coord X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;  // inclusive
  bool Empty() const { return X1 < X0 || Y1 < Y0; }
  bool Contains(Coord x, Coord y) const { return x >= X0 && x <= X1 && y >= Y0 && y <= Y1; }
};

ClipRect CurrentClip();

// Viewport-relative to screen pixels.
inline Coord ScreenX(Coord x) { return x + Graph.St.View.Left; }
inline Coord ScreenY(Coord y) { return y + Graph.St.View.Top; }

inline std::uint8_t ColorIndex(int color) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(color) &
                                   static_cast<unsigned>(Graph.Fb.MaxColor));
}

inline std::uint8_t* PixelAddress(Coord x, Coord y) {
  assert(x >= 0 && x < Graph.Fb.Width && y >= 0 && y < Graph.Fb.Height);
  return Graph.Fb.Pixels.data() + y * Graph.Fb.Width + x;
}

// Checks that is always on: one per primitive, not per pixel, so that a
// clipping fault stops the program instead of damaging memory.
void CheckInside(Coord x, Coord y, const char* what);

// [SECTION] Primitives, screen pixels, clipped to clip

// Pixels x0..x1 of row y (either order).
void FillSpan(Coord y, Coord x0, Coord x1, std::uint8_t color, const ClipRect& clip);

// A one pixel wide line from (x1, y1) to (x2, y2), both ends drawn. Pattern bit
// i (bit 0 first, repeating every 16 pixels) decides pixel i from (x1, y1).
void ThinLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color, std::uint16_t pattern,
              const ClipRect& clip);

// A line in the given pattern and thickness: width 3 adds the pixels above and
// below a mostly horizontal line, left and right of a mostly vertical one.
void StyledLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color, std::uint16_t pattern,
                int thickness, const ClipRect& clip);

// One segment of the pattern line (graph.h's PatternPolyLine), drawn from
// pattern bit phase; returns the bit of its last pixel.
int PatternSegment(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color,
                   std::uint16_t pattern, int phase, int thickness, const ClipRect& clip);

// The current line style's pattern word.
std::uint16_t CurrentLinePattern();

// Fills the rectangle (inclusive, corners in any order) with an 8 x 8 pattern
// aligned to screen coordinates: 1 bits in color, 0 bits in background.
void FillPatternRect(Coord x1, Coord y1, Coord x2, Coord y2, int pattern, std::uint8_t color,
                     std::uint8_t background, const ClipRect& clip);

// The 8 rows of a fill pattern (bit 7 leftmost = x % 8 == 0); EmptyFill and
// patterns out of range have no bits set.
const std::uint8_t* FillPatternRows(int pattern);

// [SECTION] The drawing record (recording.cpp)
//
// Each drawing call, once it has drawn, records itself with the current state.

void RecordReset();  // an empty record: InitGraph's black screen
void RecordLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color, std::uint16_t pattern,
                int thickness, const ClipRect& clip);
// A segment of the pattern line drawn from bit phase, endPhase at its end.
void RecordPatternLine(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color,
                       std::uint16_t pattern, int phase, int endPhase, int thickness,
                       const ClipRect& clip);
void RecordBar(Coord x1, Coord y1, Coord x2, Coord y2, int pattern, std::uint8_t color,
               std::uint8_t background, const ClipRect& clip);
void RecordCircle(Coord cx, Coord cy, Coord rx, Coord ry, const ClipRect& clip);
void RecordPie(Coord cx, Coord cy, Coord rx, Coord ry, int startAngle, int endAngle,
               const ClipRect& clip);
void RecordText(Coord left, Coord top, const std::string& text, const ClipRect& clip);
void RecordDot(Coord x, Coord y, std::uint8_t color);
// The block as the framebuffer now holds it (a PutImage's result).
void RecordPixels(Coord x0, Coord y0, Coord x1, Coord y1);

}  // namespace lumaplot::device
