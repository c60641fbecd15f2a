#include "lumaplot/screen/vector_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "lumaplot/platform/font.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/replace_file.h"

namespace lumaplot::picture {
namespace {

// [SECTION] Paths

Rgb ColorOf(const Framebuffer& fb, std::uint8_t index) { return IndexToRgb(fb, index); }

// Solid and empty fills become plain paints, so a canvas meets a pattern number only for the real
// patterns. A number outside 0..CloseDotFill is treated like an empty fill and gives plain
// background.
Paint PaintOf(const Framebuffer& fb, int pattern, std::uint8_t color, std::uint8_t background) {
  if (pattern == SolidFill) return Paint{ColorOf(fb, color), -1, {}};
  if (pattern == EmptyFill || pattern < 0 || pattern > CloseDotFill)
    return Paint{ColorOf(fb, background), -1, {}};
  return Paint{ColorOf(fb, color), pattern, ColorOf(fb, background)};
}

void Ellipse(Path& p, double cx, double cy, double rx, double ry) {
  // The turn starts at angle 0 and is split at Pi. A single full-turn arc would end at its own
  // start, and SVG, for one, draws nothing for such an arc.
  p.MoveTo(cx + rx, cy);
  p.ArcTo(cx, cy, rx, ry, 0, Pi);
  p.ArcTo(cx, cy, rx, ry, Pi, 2 * Pi);
  p.Close();
}

// [SECTION] Clipping: a clip group stays open while what follows needs it or
// lies inside it.

class Clipper {
 public:
  explicit Clipper(Canvas& canvas) : canvas_(canvas) {}
  // Ends the last group when the Clipper goes out of scope, so the canvas must outlive it.
  ~Clipper() { Close(); }

  void Need(const PixelRect& clip, double x0, double y0, double x1, double y1) {
    // Bounds that lie wholly inside the clip need no group. With a clip of pixels 0 to 99, bounds
    // reaching 100 still fit, because pixel 99 ends at 100; bounds reaching 100.5 do not.
    const bool needed = !Holds(clip, x0, y0, x1, y1);
    if (open_ && (Holds(current_, x0, y0, x1, y1) || (needed && current_ == clip))) return;
    // The old group ends before another begins, so groups never nest and every BeginClip gets one
    // EndClip.
    Close();
    if (!needed) return;
    canvas_.BeginClip(clip);
    current_ = clip;
    open_ = true;
  }
  void Need(const PixelRect& clip, const Path& p) { Need(clip, p.X0, p.Y0, p.X1, p.Y1); }

  void Close() {
    if (open_) canvas_.EndClip();
    open_ = false;
  }

 private:
  static bool Holds(const PixelRect& r, double x0, double y0, double x1, double y1) {
    return x0 >= static_cast<double>(r.X0) && y0 >= static_cast<double>(r.Y0) &&
           x1 <= static_cast<double>(r.X1 + 1) && y1 <= static_cast<double>(r.Y1 + 1);
  }

  Canvas& canvas_;
  PixelRect current_;
  bool open_ = false;
};

// [SECTION] Operations

// Whether every edge of the path is level or upright.
bool LevelAndUpright(const Path& path) {
  double x = 0, y = 0, startX = 0, startY = 0;
  const auto edge = [&](double toX, double toY) {
    const bool straight = toX == x || toY == y;
    x = toX;
    y = toY;
    return straight;
  };
  for (const PathPiece& p : path.Pieces) {
    switch (p.K) {
      case PathPiece::Move:
        x = startX = p.X;
        y = startY = p.Y;
        break;
      case PathPiece::Line:
        if (!edge(p.X, p.Y)) return false;
        break;
      case PathPiece::Close:
        if (!edge(startX, startY)) return false;
        break;
      case PathPiece::Arc:
        return false;
    }
  }
  return true;
}

// The quadrilaterals of lines in the operation's colour: one path where all
// are level and upright, else each on its own (Canvas::FillShapes).
void FillLineShapes(const Framebuffer& fb, const RecordedOp& op, const Path& path, Clipper& clip,
                    Canvas& canvas) {
  if (path.Empty()) return;
  clip.Need(op.Clip, path);
  if (LevelAndUpright(path)) {
    canvas.Fill(path, Paint{ColorOf(fb, op.Color), -1, {}});
  } else {
    canvas.FillShapes(path, ColorOf(fb, op.Color));
  }
}

void DrawLines(const Framebuffer& fb, const Recording& rec, const RecordedOp& op, Clipper& clip,
               Canvas& canvas) {
  Path path;
  const auto add = [&](const Quad& q) { path.Polygon(q.X, q.Y, 4); };
  int phase = op.Phase;
  for (std::uint32_t k = 0; k + 1 < op.Count; ++k) {
    const ScreenPoint& from = rec.Points[op.First + k];
    const ScreenPoint& to = rec.Points[op.First + k + 1];
    if (op.Kind == RecordKind::PatternLines) {
      phase = PatternSegmentQuads(from, to, op.LinePattern, phase, op.Thickness, op.Clip, add);
    } else {
      LineSegmentQuads(from, to, op.LinePattern, op.Thickness, op.Clip, add);
    }
  }
  FillLineShapes(fb, op, path, clip, canvas);
}

// An ellipse with a radius 0 is a line of pixels; the device draws it as one.
bool FlatEllipse(const Framebuffer& fb, const RecordedOp& op, Clipper& clip, Canvas& canvas) {
  // False leaves the drawing to the caller; true means the shape has been painted here.
  if (op.Rx != 0 && op.Ry != 0) return false;
  const double g = op.Thickness == ThickWidth ? 1 : 0;
  Path path;
  // The + 1 takes in the last pixel up to its far edge. Cx = 10 with Rx = 0 spans 10 to 11 when
  // thin and 9 to 12 when thick.
  path.Rect(static_cast<double>(op.Cx - op.Rx) - g, static_cast<double>(op.Cy - op.Ry) - g,
            static_cast<double>(op.Cx + op.Rx + 1) + g, static_cast<double>(op.Cy + op.Ry + 1) + g);
  clip.Need(op.Clip, path);
  canvas.Fill(path, Paint{ColorOf(fb, op.Color), -1, {}});
  return true;
}

void DrawCircle(const Framebuffer& fb, const RecordedOp& op, Clipper& clip, Canvas& canvas) {
  if (FlatEllipse(fb, op, clip, canvas)) return;
  // The outline's pixels are those the ellipse through their centres crosses.
  Path path;
  Ellipse(path, static_cast<double>(op.Cx) + 0.5, static_cast<double>(op.Cy) + 0.5,
          static_cast<double>(op.Rx), static_cast<double>(op.Ry));
  const double width = op.Thickness == ThickWidth ? 3 : 1;
  // The path's bounds leave out the stroke, which reaches half its width beyond them. Adding the
  // whole width covers that with a margin.
  clip.Need(op.Clip, path.X0 - width, path.Y0 - width, path.X1 + width, path.Y1 + width);
  canvas.Stroke(path, ColorOf(fb, op.Color), width);
}

void DrawPie(const Framebuffer& fb, const RecordedOp& op, Clipper& clip, Canvas& canvas) {
  const int sweep = PieSweep(op);
  const double cx = static_cast<double>(op.Cx) + 0.5, cy = static_cast<double>(op.Cy) + 0.5;
  const double rx = static_cast<double>(op.Rx), ry = static_cast<double>(op.Ry);
  const double t0 = (((op.StartAngle % 360) + 360) % 360) * Pi / 180;
  const double t1 = t0 + sweep * Pi / 180;
  const Rgb color = ColorOf(fb, op.Color);
  if (sweep > 0 && !FlatEllipse(fb, op, clip, canvas)) {
    // The inside reaches as far as the outline's pixels.
    Path inside;
    if (sweep >= 360) {
      Ellipse(inside, cx, cy, rx + 0.5, ry + 0.5);
    } else {
      inside.MoveTo(cx, cy);
      inside.LineTo(cx + (rx + 0.5) * std::cos(t0), cy - (ry + 0.5) * std::sin(t0));
      inside.ArcTo(cx, cy, rx + 0.5, ry + 0.5, t0, t1);
      inside.Close();
    }
    clip.Need(op.Clip, inside);
    canvas.Fill(inside, PaintOf(fb, op.FillPattern, op.FillColor, op.BkColor));

    Path arc;
    if (sweep >= 360) {
      Ellipse(arc, cx, cy, rx, ry);
    } else {
      arc.MoveTo(cx + rx * std::cos(t0), cy - ry * std::sin(t0));
      arc.ArcTo(cx, cy, rx, ry, t0, t1);
    }
    const double width = op.Thickness == ThickWidth ? 3 : 1;
    clip.Need(op.Clip, arc.X0 - width, arc.Y0 - width, arc.X1 + width, arc.Y1 + width);
    canvas.Stroke(arc, color, width);
  }
  if (sweep < 360) {
    ScreenPoint ends[2];
    PieRadiusEnds(op, &ends[0], &ends[1]);
    Path radii;
    for (const ScreenPoint& end : ends) {
      LineSegmentQuads(ScreenPoint{op.Cx, op.Cy}, end, 0xFFFF, op.Thickness, op.Clip,
                       [&](const Quad& q) { radii.Polygon(q.X, q.Y, 4); });
    }
    FillLineShapes(fb, op, radii, clip, canvas);
  }
}

void DrawDots(const Framebuffer& fb, const Recording& rec, const RecordedOp& op, Clipper& clip,
              Canvas& canvas) {
  Path path;
  // All dots share one path, so the whole operation costs one clip decision and one fill.
  for (std::uint32_t k = 0; k < op.Count; ++k) {
    const ScreenPoint& p = rec.Points[op.First + k];
    path.Rect(static_cast<double>(p.X), static_cast<double>(p.Y), static_cast<double>(p.X + 1),
              static_cast<double>(p.Y + 1));
  }
  clip.Need(op.Clip, path);
  canvas.Fill(path, Paint{ColorOf(fb, op.Color), -1, {}});
}

// A block of pixels: one path of row runs for each colour in it.
void DrawPixels(const Framebuffer& fb, const Recording& rec, const RecordedOp& op, Clipper& clip,
                Canvas& canvas) {
  // Indexed by the colour byte. The rectangles never overlap, so painting colour by colour gives
  // the same picture as painting row by row.
  std::array<Path, 256> byColor;
  const std::int64_t w = op.Area.X1 - op.Area.X0 + 1;
  // Here First is an offset into Raster, not into Points as for lines and dots. Rows follow each
  // other without padding, w bytes apart.
  const std::uint8_t* row = rec.Raster.data() + op.First;
  for (std::int64_t y = op.Area.Y0; y <= op.Area.Y1; ++y, row += w) {
    for (std::int64_t i = 0; i < w;) {
      std::int64_t j = i + 1;
      while (j < w && row[j] == row[i]) ++j;
      // One rectangle per run of equal bytes: a row 7 7 3 gives a rectangle 2 wide for colour 7
      // and one 1 wide for colour 3.
      byColor[row[i]].Rect(static_cast<double>(op.Area.X0 + i), static_cast<double>(y),
                           static_cast<double>(op.Area.X0 + j), static_cast<double>(y + 1));
      i = j;
    }
  }
  for (std::size_t c = 0; c < byColor.size(); ++c) {
    if (byColor[c].Empty()) continue;
    clip.Need(op.Clip, byColor[c]);
    canvas.Fill(byColor[c], Paint{ColorOf(fb, static_cast<std::uint8_t>(c)), -1, {}});
  }
}

}  // namespace

void Path::MoveTo(double x, double y) {
  Pieces.push_back({PathPiece::Move, x, y});
  X0 = std::min(X0, x), Y0 = std::min(Y0, y), X1 = std::max(X1, x), Y1 = std::max(Y1, y);
}

void Path::LineTo(double x, double y) {
  Pieces.push_back({PathPiece::Line, x, y});
  X0 = std::min(X0, x), Y0 = std::min(Y0, y), X1 = std::max(X1, x), Y1 = std::max(Y1, y);
}

void Path::ArcTo(double cx, double cy, double rx, double ry, double t0, double t1) {
  // The end point is stored beside the angles, so a canvas can use whichever its format needs.
  PathPiece p{PathPiece::Arc, cx + rx * std::cos(t1), cy - ry * std::sin(t1)};
  p.Cx = cx, p.Cy = cy, p.Rx = rx, p.Ry = ry, p.T0 = t0, p.T1 = t1;
  Pieces.push_back(p);
  // The whole ellipse's box: enough for deciding on clipping.
  X0 = std::min(X0, cx - rx), Y0 = std::min(Y0, cy - ry);
  X1 = std::max(X1, cx + rx), Y1 = std::max(Y1, cy + ry);
}

void Path::Close() { Pieces.push_back({PathPiece::Close}); }

void Path::Polygon(const double* xs, const double* ys, int n) {
  // Reads the first point unconditionally, so n must be at least 1.
  MoveTo(xs[0], ys[0]);
  for (int k = 1; k < n; ++k) LineTo(xs[k], ys[k]);
  Close();
}

void Path::Rect(double x0, double y0, double x1, double y1) {
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  Polygon(xs, ys, 4);
}

void DrawPicture(const Framebuffer& fb, const Recording& rec, Canvas& canvas) {
  Path screen;
  screen.Rect(0, 0, fb.Width, fb.Height);
  canvas.Fill(screen, Paint{ColorOf(fb, 0), -1, {}});
  Clipper clip(canvas);
  for (const RecordedOp& op : rec.Ops) {
    switch (op.Kind) {
      case RecordKind::Lines:
      case RecordKind::PatternLines:
        DrawLines(fb, rec, op, clip, canvas);
        break;
      case RecordKind::Bar: {
        Path bar;
        bar.Rect(static_cast<double>(op.Area.X0), static_cast<double>(op.Area.Y0),
                 static_cast<double>(op.Area.X1 + 1), static_cast<double>(op.Area.Y1 + 1));
        clip.Need(op.Clip, bar);
        canvas.Fill(bar, PaintOf(fb, op.FillPattern, op.FillColor, op.BkColor));
        break;
      }
      case RecordKind::Circle:
        DrawCircle(fb, op, clip, canvas);
        break;
      case RecordKind::Pie:
        DrawPie(fb, op, clip, canvas);
        break;
      case RecordKind::Text: {
        const double cell = 8.0 * op.TextSize;
        const double left = static_cast<double>(op.Cx), top = static_cast<double>(op.Cy);
        clip.Need(op.Clip, left, top, left + cell * op.Count, top + cell);
        canvas.Text(left, top, op.TextSize, ColorOf(fb, op.Color), rec.TextOf(op));
        break;
      }
      case RecordKind::Dots:
        DrawDots(fb, rec, op, clip, canvas);
        break;
      case RecordKind::Pixels:
        DrawPixels(fb, rec, op, clip, canvas);
        break;
    }
  }
}

void AppendNumber(std::string& out, double v) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%.3f", v);
  while (n > 0 && buf[n - 1] == '0') --n;
  // Three decimals guarantee a point, which stops the zero stripping: 100.000 becomes 100, and
  // 12.500 becomes 12.5.
  if (n > 0 && buf[n - 1] == '.') --n;
  // A tiny negative value such as -0.0004 prints as -0.000 and is stripped to -0; it is written as
  // 0.
  if (n == 2 && buf[0] == '-' && buf[1] == '0') {
    out += '0';
    return;
  }
  out.append(buf, static_cast<std::size_t>(n));
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // The cast matters where char is signed: codes above 127 would otherwise index before the
    // table.
    std::uint32_t u = Cp437Unicode[static_cast<unsigned char>(ch)];
    if (u == 0) u = ' ';
    // UTF-8 takes one, two or three bytes by size: U+00E9 becomes C3 A9, and U+2592 becomes E2 96
    // 92.
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

PageShape PageOf(const Framebuffer& fb, double unitsPerPixelAcross) {
  const double width = fb.Width * unitsPerPixelAcross;
  // The height follows from the width alone, so pixels need not come out square: a 640 x 350
  // screen at 1 unit per pixel gives a 640 x 480 page.
  return {width, width * 3 / 4};
}

bool SaveDocument(const std::string& path, const char* format, std::string (*document)(),
                  std::string* error) {
  if (path.empty()) {
    if (error != nullptr) *error = std::string("no file name given for the ") + format + " picture";
    return false;
  }
  if (!RecordingOn()) {
    if (error != nullptr) {
      *error = std::string("the screen cannot be written as ") + format +
               ": drawing is not recorded (SetRecording(false))";
    }
    return false;
  }
  const std::string data = document();
  if (data.empty()) {
    if (error != nullptr) *error = "no screen to write: graphics mode has not been started";
    return false;
  }
  return WritePictureFile(path, data.data(), data.size(), error);
}

}  // namespace lumaplot::picture
