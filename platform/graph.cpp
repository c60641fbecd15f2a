// The graphics device's mode, screen and attribute calls. The drawing calls
// live beside this file: lines.cpp, fills.cpp, arcs.cpp, text.cpp, images.cpp.
#include "lumaplot/platform/graph.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "lumaplot/platform/device_state.h"
#include "lumaplot/platform/disk.h"
#include "lumaplot/platform/display.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/keyboard.h"

namespace lumaplot {

using device::Graph;

namespace {

// The EGA's power-on palette: the 16 classic colours (6 is brown, 20).
constexpr PaletteValues DefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Aspect ratios are fractions of this; a pixel is xasp / yasp as wide as high.
constexpr int AspectUnit = 10000;

// Searches the table by number. Detect (0) matches no row, so InitGraph handles it before calling
// this; a number without a row, such as MCGA, gives nullptr.
const AdapterInfo* AdapterForDriver(int driver) {
  for (const AdapterInfo& a : AdapterTable()) {
    if (a.Driver == driver) return &a;
  }
  return nullptr;
}

// Reads the framebuffer's size and MaxColor, so InitGraph must fill those in first. Viewport
// corners are inclusive: a 640x350 screen gives 0, 0, 639, 349.
void ResetState() {
  device::State& s = Graph.St;
  s = device::State{};
  s.View = {0, 0, Graph.Fb.Width - 1, Graph.Fb.Height - 1, ClipOn};
  s.Color = Graph.Fb.MaxColor;
  s.FillColor = Graph.Fb.MaxColor;
}

std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

namespace device {

// The bounds are inclusive and in screen pixels. Turning viewport clipping off still leaves the
// screen edges as limits. With no screen yet (Width 0), X1 is -1, so the rectangle is empty.
ClipRect CurrentClip() {
  ClipRect r{0, 0, Graph.Fb.Width - 1, Graph.Fb.Height - 1};
  const ViewPortState& v = Graph.St.View;
  if (v.Clip) {
    r.X0 = std::max<Coord>(r.X0, v.Left);
    r.Y0 = std::max<Coord>(r.Y0, v.Top);
    r.X1 = std::min<Coord>(r.X1, v.Right);
    r.Y1 = std::min<Coord>(r.Y1, v.Bottom);
  }
  return r;
}

// A last guard for drawing code that has already clipped: ending the program is preferred to
// writing outside Pixels. For a filled rectangle, checking two opposite corners is enough, as
// PutImage does.
void CheckInside(Coord x, Coord y, const char* what) {
  if (x < 0 || y < 0 || x >= Graph.Fb.Width || y >= Graph.Fb.Height) {
    std::fprintf(stderr, "lumaplot: %s would write pixel (%lld, %lld) outside the %dx%d screen\n",
                 what, static_cast<long long>(x), static_cast<long long>(y), Graph.Fb.Width,
                 Graph.Fb.Height);
    std::abort();
  }
}

}  // namespace device

// [SECTION] Mode

void DetectGraph(int& driver, int& mode) {
  const AdapterInfo& a = SelectedAdapter();
  driver = a.Driver;
  mode = a.Mode;
}

void InitGraph(int& driver, int& mode, const std::string& path) {
  const AdapterInfo* adapter = driver == Detect ? &SelectedAdapter() : AdapterForDriver(driver);
  if (adapter == nullptr) {  // a driver we do not emulate
    Graph.Result = GrInvalidDriver;
    return;
  }

  // The upper-cased form is also what GraphErrorMsg shows later; the lookup ignores case, so it
  // still finds the directory.
  const std::string tried = UpperCased(path);
  std::string resolved;
  if (!ResolveDirectoryIgnoringCase(tried, &resolved)) {
    Graph.FailedPath = tried;
    Graph.Result = GrFileNotFound;
    return;
  }

  // Keys are a setting of the run as much as the adapter: a script that cannot
  // be used ends the run now, before anything is drawn.
  ConfigureKeyboard();
  // The driver and path checks above return before this point, so their failures leave an open
  // screen untouched. From here the old display is gone, and Open stays false if the new one
  // cannot be opened.
  if (Graph.Open) CloseDisplay();
  Graph.Open = false;
  if (!OpenDisplay(*adapter)) {
    Graph.Result = GrNotDetected;
    return;
  }

  Framebuffer& fb = Graph.Fb;
  fb.Width = adapter->Width;
  fb.Height = adapter->Height;
  fb.Pixels.assign(static_cast<std::size_t>(fb.Width) * static_cast<std::size_t>(fb.Height), 0);
  // The highest index, 15 or 1, also serves PutImage as a bit mask, which works because Colors is
  // a power of two.
  fb.MaxColor = adapter->Colors - 1;
  fb.Palette = DefaultPalette;
  Graph.Adapter = adapter;
  Graph.Open = true;
  ResetState();
  device::RecordReset();

  // The caller's Detect is replaced by the real driver number. The incoming mode is never read,
  // only overwritten.
  driver = adapter->Driver;
  mode = adapter->Mode;
  Graph.Result = GrOk;
}

// A second call in a row returns GrOk, so a caller that needs the code twice must keep it.
int GraphResult() {
  const int r = Graph.Result;
  Graph.Result = GrOk;
  return r;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case GrOk:
      return "No error";
    case GrNoInitGraph:
      return "(BGI) graphics not installed";
    case GrNotDetected:
      return "Graphics hardware not detected";
    case GrFileNotFound:
      return "Device driver file not found (" + Graph.FailedPath + ")";
    case GrInvalidDriver:
      return "Invalid device driver file";
    case GrNoLoadMem:
      return "Not enough memory to load driver";
    case -6:
      return "Out of memory in scan fill";
    case -7:
      return "Out of memory in flood fill";
    case -8:
      return "Font file not found";
    case -9:
      return "Not enough memory to load font";
    case GrInvalidMode:
      return "Invalid graphics mode for selected driver";
    case GrError:
      return "Graphics error";
    case GrIOError:
      return "Graphics I/O error";
    case -13:
      return "Invalid font file";
    case -14:
      return "Invalid font number";
    case -15:
      return "Invalid device number";
    case -18:
      return "Invalid version number";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

// The framebuffer is kept, so its size and last picture can still be read after closing.
void CloseGraph() {
  if (!Graph.Open) return;
  CloseDisplay();
  Graph.Open = false;
}

void RestoreCrtMode() { CloseGraph(); }

bool GraphOpen() { return Graph.Open; }

bool GraphInAWindow() {
  return Graph.Open && DisplayIsOpen() && CurrentDisplayKind() == DisplayKind::Window;
}

// [SECTION] Screen

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // x2 and y2 are inclusive, so x2 == Width is refused, while a one-pixel viewport passes. A
  // refused call leaves the old viewport and pen alone.
  if (x1 < 0 || y1 < 0 || x2 >= Graph.Fb.Width || y2 >= Graph.Fb.Height || x1 > x2 || y1 > y2) {
    Graph.Result = GrError;
    return;
  }
  Graph.St.View = {x1, y1, x2, y2, clip};
  Graph.St.PenX = 0;
  Graph.St.PenY = 0;
}

int GetMaxX() { return Graph.Fb.Width - 1; }
int GetMaxY() { return Graph.Fb.Height - 1; }

void GetAspectRatio(int& xasp, int& yasp) {
  // On a 4:3 monitor a pixel is (4 / Width) wide and (3 / Height) high.
  yasp = AspectUnit;
  // Adding half the divisor rounds to nearest. EGA: (4 * 350 * 10000 + 960) / 1920 = 7292; VGA
  // gives 10000, a square pixel. Width 0 would divide by zero.
  xasp = Graph.Fb.Width == 0
             ? AspectUnit
             : (4 * Graph.Fb.Height * AspectUnit + 3 * Graph.Fb.Width / 2) / (3 * Graph.Fb.Width);
}

// [SECTION] Attributes

void SetColor(int color) { Graph.St.Color = device::ColorIndex(color); }
int GetColor() { return Graph.St.Color; }
void SetBkColor(int color) { Graph.St.BkColor = device::ColorIndex(color); }
int GetBkColor() { return Graph.St.BkColor; }
int GetMaxColor() { return Graph.Fb.MaxColor; }

void SetLineStyle(int style, unsigned pattern, int thickness) {
  if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    Graph.Result = GrError;
    return;
  }
  Graph.St.LineStyle = style;
  // Other styles leave the last user pattern stored; only its low 16 bits are kept.
  if (style == UserBitLn) Graph.St.LinePattern = static_cast<std::uint16_t>(pattern);
  Graph.St.LineThickness = thickness;
}

void SetFillStyle(int pattern, int color) {
  if (pattern < EmptyFill || pattern > CloseDotFill) {
    Graph.Result = GrError;
    return;
  }
  Graph.St.FillPattern = pattern;
  Graph.St.FillColor = device::ColorIndex(color);
}

void SetAllPalette(const PaletteValues& palette) {
  if (Graph.Fb.MaxColor < 15) return;
  // Pixels hold indices, so what is already drawn changes colour too. The mask keeps entries in
  // 0..63: 64 becomes 0.
  for (std::size_t i = 0; i < palette.size(); ++i) Graph.Fb.Palette[i] = palette[i] & 63;
}

}  // namespace lumaplot
