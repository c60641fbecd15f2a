// Private to the picture writers (screen_svg.cpp, screen_pdf.cpp): the walk
// over the device's drawing record that turns each operation into paths,
// paints and text, in screen pixel coordinates (pixel (x, y) is the square
// [x, x+1] x [y, y+1]). A writer implements Canvas in its own format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/recording.h"

namespace lumaplot::picture {

inline constexpr double Pi = 3.14159265358979323846;

// A path of straight and elliptic pieces. Angles are radians, anticlockwise
// on the screen from 3 o'clock: angle t is (cx + rx cos t, cy - ry sin t).
struct PathPiece {
  enum Kind : std::uint8_t { Move, Line, Arc, Close } K = Move;
  double X = 0, Y = 0;                                    // Move, Line; Arc: its end
  double Cx = 0, Cy = 0, Rx = 0, Ry = 0, T0 = 0, T1 = 0;  // Arc, T1 > T0, at most a turn
};

struct Path {
  std::vector<PathPiece> Pieces;
  double X0 = 1e300, Y0 = 1e300, X1 = -1e300, Y1 = -1e300;  // bounds

  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // From the current point, which is the arc's start, along the ellipse.
  void ArcTo(double cx, double cy, double rx, double ry, double t0, double t1);
  void Close();
  void Polygon(const double* xs, const double* ys, int n);
  void Rect(double x0, double y0, double x1, double y1);  // clockwise
  bool Empty() const { return Pieces.empty(); }
};

// Calls fn(first, count) for each closed shape of the path: its pieces from a
// Move to the next Move or the end.
template <typename Fn>
void ForEachShape(const Path& path, Fn&& fn) {
  std::size_t start = 0;
  for (std::size_t k = 1; k <= path.Pieces.size(); ++k) {
    if (k == path.Pieces.size() || path.Pieces[k].K == PathPiece::Move) {
      fn(path.Pieces.data() + start, k - start);
      start = k;
    }
  }
}

// What fills a path: a colour, or an 8 x 8 fill pattern of the device (1 bits
// in Color, 0 bits in Background, aligned to the screen).
struct Paint {
  Rgb Color;
  int Pattern = -1;  // -1: plain Color
  Rgb Background;
  bool operator==(const Paint&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Everything until EndClip is cut to the pixels of the rectangle.
  virtual void BeginClip(const PixelRect& clip) = 0;
  virtual void EndClip() = 0;
  // Filled with the non-zero rule.
  virtual void Fill(const Path& path, const Paint& paint) = 0;
  // Each shape of the path (ForEachShape) filled on its own, in one colour.
  // Common renderers without anti-aliasing also paint the pixel between two
  // shapes one pixel apart when a path has slanted edges: the shapes of a
  // slanted line go this way.
  virtual void FillShapes(const Path& path, const Rgb& color) = 0;
  // Stroked with butt ends, width in pixels.
  virtual void Stroke(const Path& path, const Rgb& color, double width) = 0;
  // Code page 437 text in cells of 8 * size pixels, the first cell's top
  // left at (left, top).
  virtual void Text(double left, double top, int size, const Rgb& color, std::string_view text) = 0;
};

// Paints the background and every recorded operation, in order.
void DrawPicture(const Framebuffer& fb, const Recording& rec, Canvas& canvas);

// Shared by the writers.

// The current screen drawn on a writer's canvas (constructed from the
// framebuffer, with a Document() of its format); empty before graphics mode.
template <typename WriterCanvas>
std::string ScreenDocument() {
  const Framebuffer& fb = Screen();
  if (fb.Width <= 0 || fb.Height <= 0 || !RecordingOn()) return {};
  WriterCanvas canvas(fb);
  DrawPicture(fb, CurrentRecording(), canvas);
  return canvas.Document();
}
// Writes document() to path (created or replaced) for SaveScreenSvg and
// SaveScreenPdf: false with a reason when no path is given, when drawing is
// not recorded (SetRecording(false)), before graphics mode (an empty
// document) or when the file cannot be written.
bool SaveDocument(const std::string& path, const char* format, std::string (*document)(),
                  std::string* error);

// Calls fn(b, e) for each run of set bits b .. e - 1 of an 8-pixel row of a
// fill pattern or glyph (bit 7 is pixel 0).
template <typename Fn>
void ForEachRowRun(std::uint8_t bits, Fn&& fn) {
  for (int b = 0; b < 8;) {
    if (!((bits << b) & 0x80)) {
      ++b;
      continue;
    }
    int e = b + 1;
    while (e < 8 && ((bits << e) & 0x80)) ++e;
    fn(b, e);
    b = e;
  }
}

// A number for a picture file: at most three decimals, no trailing zeros.
void AppendNumber(std::string& out, double v);
// Code page 437 as UTF-8; characters that are not text in a file (0) as spaces.
std::string Cp437ToUtf8(std::string_view text);
// The page of a screen: the adapter's 4:3 shape, as a window shows it.
struct PageShape {
  double Width, Height;  // in the writer's units for a screen Width pixels across
};
PageShape PageOf(const Framebuffer& fb, double unitsPerPixelAcross);

}  // namespace lumaplot::picture
