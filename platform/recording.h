// The drawing record: beside the framebuffer, the device keeps the list of
// drawing operations that make up the current screen, so that the picture can
// also be written as vectors (SVG, PDF; screen/screen_svg.h, screen_pdf.h).
//
// Every operation is kept in screen pixels with the state it was drawn with
// (colour index, line pattern and thickness, fill pattern, clip rectangle,
// text size). Colours stay indices: the palette is applied when the picture is
// written, as for the framebuffer. An operation that covers whole rectangles
// (a bar, a cleared viewport, an image put back) drops the operations whose
// pixels lie wholly inside it; what no vector form can express (images put
// back, single pixels) is kept as the pixels it left. Replayed in order, the
// list gives exactly the framebuffer: DrawRecording does that, and the tests
// hold the two side by side.
//
// Geometry of the vector forms. Pixel (x, y) is the unit square [x, x+1] x
// [y, y+1]; a shape covers a pixel when it covers the pixel's centre. The
// forms below follow the device's own rounding, so a renderer that samples
// pixel centres (no anti-aliasing) gives back the framebuffer's pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumaplot {

struct PixelRect {
  std::int64_t X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;  // screen pixels, inclusive
  bool Empty() const { return X1 < X0 || Y1 < Y0; }
  bool Inside(const PixelRect& outer) const {
    return X0 >= outer.X0 && Y0 >= outer.Y0 && X1 <= outer.X1 && Y1 <= outer.Y1;
  }
  bool operator==(const PixelRect&) const = default;
};

struct ScreenPoint {
  std::int64_t X = 0, Y = 0;
};

enum class RecordKind : std::uint8_t {
  Lines,   // a polyline: segment k joins Points[First + k] and Points[First + k + 1]
  Bar,     // a filled rectangle (cleared viewports too: EmptyFill)
  Circle,  // an outline ellipse
  Pie,     // a filled, outlined sector
  Text,    // a string in the 8 x 8 font
  Pixels,  // a block of pixels as they were left: Raster[First ..], rows of Area
  Dots,    // single pixels in Color: Points[First .. First + Count)
  // A polyline of the pattern line (graph.h's PatternPolyLine), points as for
  // Lines: pattern bit Phase on the first point's pixel, carried on across
  // the corners.
  PatternLines,
};

struct RecordedOp {
  RecordKind Kind = RecordKind::Lines;
  std::uint8_t Color = 0;              // lines, outlines, text
  std::uint8_t FillColor = 0;          // 1 bits of the fill pattern
  std::uint8_t BkColor = 0;            // 0 bits of the fill pattern
  std::uint8_t FillPattern = 0;        // FillPatternKind
  std::uint8_t Thickness = 1;          // 1 or 3
  std::uint8_t TextSize = 1;           // magnification of the font
  std::uint16_t LinePattern = 0xFFFF;  // Lines: bit 0 at each segment's first end
  std::uint8_t Phase = 0;              // PatternLines: the bit of the first point's pixel
  std::uint8_t EndPhase = 0;           // ... and of the last's, where a next segment joins
  PixelRect Clip;                      // the clip rectangle the operation was drawn in
  PixelRect Area;                      // Bar: the rectangle; Pixels: the block; others: bounds
  // Circle, Pie: centre pixel, radii in pixels (Rx the radius asked for, Ry
  // from the aspect ratio), angles in degrees. Text: Cx, Cy is the top left of
  // the first cell, the bytes are Text[First .. First + Count).
  std::int64_t Cx = 0, Cy = 0, Rx = 0, Ry = 0;
  int StartAngle = 0, EndAngle = 0;
  std::uint32_t First = 0, Count = 0;  // into Points, Text or Raster
};

struct Recording {
  std::vector<RecordedOp> Ops;
  std::vector<ScreenPoint> Points;
  std::string Text;
  std::vector<std::uint8_t> Raster;  // colour indices, row by row

  std::string_view TextOf(const RecordedOp& op) const {
    return std::string_view(Text).substr(op.First, op.Count);
  }
};

// The operations that make up the current screen (empty before InitGraph,
// and while recording is off). Before the first operation the screen is
// colour 0 everywhere.
const Recording& CurrentRecording();

// Whether drawing is recorded: on unless the host turns it off. A host that
// only ever writes pixels (PNG pictures, screen images, printouts) may turn it
// off to spare drawing the cost of the record: what was recorded is dropped,
// and the vector writers (SaveScreenSvg, SaveScreenPdf) refuse while it is
// off. Turned on again, the record starts from the screen as it stands, as
// one block of its pixels, so that it still makes the whole picture.
void SetRecording(bool on);
bool RecordingOn();

// Replays a recording with the device's own drawing into memory of the
// screen's size (colour indices, all 0 to start with) and returns it: the
// oracle that the record holds the whole picture. Leaves the screen and the
// drawing state as they were.
std::vector<std::uint8_t> DrawRecording(const Recording& rec);

// [SECTION] Vector forms

// A quadrilateral in screen coordinates (pixel edges at whole numbers).
struct Quad {
  double X[4], Y[4];
};

// The vector form of one line segment drawn with the device's line: for each
// run of set pattern bits, a quadrilateral that covers exactly that run's
// pixels (thickness 3 included), limited to what lies near clip. All quads of
// a segment wind the same way (clockwise on the screen), so that a path of
// several segments fills their union with the non-zero rule.
template <typename QuadFn>
void LineSegmentQuads(ScreenPoint from, ScreenPoint to, std::uint16_t pattern, int thickness,
                      const PixelRect& clip, QuadFn&& quad);

// The ends of a line segment's visible part and its runs: used by
// LineSegmentQuads, declared here for the template.
struct SegmentRuns {
  bool MajorX = true;
  double A1 = 0, B1 = 0, Slope = 0;   // minor = B1 + 0.5 + Slope * (major - A1 - 0.5)
  double Half = 0.5;                  // half the thickness across the major axis
  double Nudge = 0;                   // towards the side the device rounds ties to
  std::int64_t First = 0, Last = -1;  // visible steps from A1
  std::int64_t N = 0;                 // steps of the whole segment
  bool Reversed = false;              // pattern counts from the other end
};
bool PrepareSegment(ScreenPoint from, ScreenPoint to, int thickness, const PixelRect& clip,
                    SegmentRuns* out);

// Calls run(i0, i1) for each run of steps first .. last whose pattern bit,
// bitOf(i), is set.
template <typename BitFn, typename RunFn>
void PatternRuns(std::int64_t first, std::int64_t last, std::uint16_t pattern, BitFn&& bitOf,
                 RunFn&& run) {
  std::int64_t runStart = -1;
  for (std::int64_t i = first; i <= last; ++i) {
    const bool on = ((pattern >> (bitOf(i) & 15u)) & 1u) != 0;
    if (on && runStart < 0) runStart = i;
    if (!on && runStart >= 0) {
      run(runStart, i - 1);
      runStart = -1;
    }
  }
  if (runStart >= 0) run(runStart, last);
}

template <typename QuadFn>
void LineSegmentQuads(ScreenPoint from, ScreenPoint to, std::uint16_t pattern, int thickness,
                      const PixelRect& clip, QuadFn&& quad) {
  SegmentRuns s;
  if (pattern == 0 || !PrepareSegment(from, to, thickness, clip, &s)) return;
  const auto emit = [&](std::int64_t i0, std::int64_t i1) {
    const double u0 = s.A1 + static_cast<double>(i0), u1 = s.A1 + static_cast<double>(i1) + 1;
    const double c0 = s.B1 + 0.5 + s.Slope * (u0 - s.A1 - 0.5) + s.Nudge;
    const double c1 = s.B1 + 0.5 + s.Slope * (u1 - s.A1 - 0.5) + s.Nudge;
    // (major, minor) corners in order; clockwise on the screen when major is x.
    const double a[4] = {u0, u1, u1, u0};
    const double b[4] = {c0 - s.Half, c1 - s.Half, c1 + s.Half, c0 + s.Half};
    Quad q;
    for (int k = 0; k < 4; ++k) {
      // Swapping the axes mirrors the quad: walk it backwards to keep clockwise.
      const int j = s.MajorX ? k : 3 - k;
      q.X[k] = s.MajorX ? a[j] : b[j];
      q.Y[k] = s.MajorX ? b[j] : a[j];
    }
    quad(q);
  };
  if (pattern == 0xFFFF) {
    emit(s.First, s.Last);
    return;
  }
  PatternRuns(
      s.First, s.Last, pattern,
      [&](std::int64_t i) { return static_cast<unsigned>(s.Reversed ? s.N - i : i); }, emit);
}

// [SECTION] The pattern line's steps and vector form

// One segment of the pattern line in its own axes: step I (0 .. N - 1) puts a
// pixel at major A1 + Sa * I, minor B1 + Sb * floor(K * I / N). The major axis
// is x for a segment wider than high, else y; thickness adds the pixels at
// minor +-1.
struct PatternSteps {
  bool MajorX = true;
  std::int64_t A1 = 0, B1 = 0;        // the first pixel
  std::int64_t Sa = 1, Sb = 1;        // directions, +1 or -1
  std::int64_t K = 1, N = 1;          // 1 <= K <= N
  std::int64_t First = 0, Last = -1;  // the steps with a pixel in the clip
};
// False when no pixel of the segment (thickness included) lies in clip; the
// axes, K and N are set all the same.
bool PreparePatternSteps(ScreenPoint from, ScreenPoint to, int thickness, const PixelRect& clip,
                         PatternSteps* out);
// The pattern bit of the segment's last pixel, drawn from bit phase.
int PatternPhaseAfter(ScreenPoint from, ScreenPoint to, int phase);

// The band that holds a segment's pixels: the middle of the narrowest strip
// around the minor offsets of its steps in the clip, so that a pixel's centre
// lies inside and its neighbours' outside, whatever the slope.
struct PatternBand {
  PatternSteps Steps;
  double Offset = 0, Slope = 0;  // minor offset at step I: Offset + Slope * (I - First)
  double Half = 0.5;             // half the thickness across the major axis
};
bool PreparePatternBand(ScreenPoint from, ScreenPoint to, int thickness, const PixelRect& clip,
                        PatternBand* out);
// The quadrilateral of steps i0 .. i1 of the band, clockwise on the screen.
Quad PatternRunQuad(const PatternBand& band, std::int64_t i0, std::int64_t i1);

// The vector form of one segment of the pattern line drawn from bit phase: for
// each run of set bits, a quadrilateral that covers exactly that run's pixels
// in clip (thickness 3 included), all clockwise as LineSegmentQuads' are.
// Returns the bit of the segment's last pixel, where the next one goes on.
template <typename QuadFn>
int PatternSegmentQuads(ScreenPoint from, ScreenPoint to, std::uint16_t pattern, int phase,
                        int thickness, const PixelRect& clip, QuadFn&& quad) {
  PatternBand band;
  if (pattern != 0 && PreparePatternBand(from, to, thickness, clip, &band)) {
    PatternRuns(
        band.Steps.First, band.Steps.Last, pattern,
        [&](std::int64_t i) { return static_cast<unsigned>(phase + i); },
        [&](std::int64_t i0, std::int64_t i1) { quad(PatternRunQuad(band, i0, i1)); });
  }
  return PatternPhaseAfter(from, to, phase);
}

// A recorded pie's sweep in degrees (0..360) and where its two radii end, as
// the device draws them: the vector form draws the same radii.
int PieSweep(const RecordedOp& pie);
void PieRadiusEnds(const RecordedOp& pie, ScreenPoint* start, ScreenPoint* end);

// The 8 rows of a fill pattern, bit 7 leftmost (x % 8 == 0), aligned to the
// screen; EmptyFill has no bits set.
const std::uint8_t* FillPatternMask(int pattern);

}  // namespace lumaplot
