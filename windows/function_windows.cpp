#include "lumaplot/windows/function_windows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/markers.h"
#include "lumaplot/plot/plot_menu.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

const std::string RunningMessage = "DPlotting..." + std::string(29, ' ') + "ESC - terminate";
const std::string PausedPrefix = "DPlotting paused.      ";

[[noreturn]] void Fail(const char* routine, std::uint16_t code) {
  NewError(true, routine, "", code);
  EndProgram();  // not reached: a fatal report ends the program
}

int CurvesDefined() {
  int curves = 0;
  for (int w = 1; w <= WindowCount; ++w) curves += WindowTable[w].FuncCount;
  return curves;
}

void LoadMapping(const FunctionWindow& w) {
  YTop = w.YTop;
  XLeft = w.XLeft;
  XScale = w.XScale;
  YScale = w.YScale;
}

void ShowRunningMessage() {
  if (StatusLineOn) StatusMessage(2, RunningMessage, MessageAttr);
  SetTextJustify(LeftText, TopText);
}

// Whether LastPoint[k] holds a point yet: a curve whose steps so far had no
// value has nothing to draw a segment from.
OneBased<bool, MaxWindowCurves> HasLastPoint{};
// LastPoint[k] before rounding, for the segments to and from far points.
OneBased<PixelPosition, MaxWindowCurves> LastPosition{};

// Function f at step t, FuncX first; none when either value is no number (a
// NaN has no place on the screen: the curve goes on from its last point).
std::optional<PixelPosition> FunctionPoint(std::int32_t t, std::int32_t f) {
  const Real fx = FuncX(t, f);
  const Real fy = FuncY(t, f);
  if (std::isnan(fx) || std::isnan(fy)) return std::nullopt;
  return PixelPosition{XToPosition(fx), YToPosition(fy)};
}

// The pixel of a position, clamped to the 16-bit range like XToPixel.
PixelPoint PixelOf(PixelPosition p) { return PixelPoint{RoundToPixel(p.X), RoundToPixel(p.Y)}; }

// The marker sits on p and is clipped MarkerSize pixels outside the box: the
// viewport is widened by MarkerSize and the point shifted to match.
void DrawWindowMarker(const FunctionWindow& w, std::int32_t f, PixelPoint p) {
  const Byte kind = MarkerType(f);
  if (kind == 0) return;
  SetViewPort(w.BoxLeft - MarkerSize, w.BoxTop - MarkerSize, w.BoxRight + MarkerSize,
              w.BoxBottom + MarkerSize, ClipOn);
  SetColor(MapColor(MarkerColor(f)));
  SetLineStyle(SolidLn, 0, NormWidth);
  DrawMarker(p.X + MarkerSize, p.Y + MarkerSize, kind);
}

// A segment to or from a point far outside keeps its direction: it is cut
// to the pixel range before rounding (ClipToPixelRange).
void DrawWindowSegment(const FunctionWindow& w, std::int32_t f, PixelPosition from,
                       PixelPosition to) {
  if (CurveStyle(f) == 0) return;
  SetViewPort(w.BoxLeft, w.BoxTop, w.BoxRight, w.BoxBottom, ClipOn);
  SetColor(MapColor(CurveColor(f)));
  SetLineStyle(SolidLn, 0, CurveWidth(f));
  if (!ClipToPixelRange(from, to)) return;
  const PixelPoint a = PixelOf(from), b = PixelOf(to);
  Line(a.X, a.Y, b.X, b.Y);
}

// Step 1 of every function, whatever its number of steps. Returns the largest
// number of steps.
std::int32_t DrawStartPoints() {
  std::int32_t steps = 0;
  int k = 0;
  for (int wi = 1; wi <= WindowCount; ++wi) {
    const FunctionWindow& w = WindowTable[wi];
    LoadMapping(w);
    for (int i = 1; i <= w.FuncCount; ++i) {
      const std::int32_t f = w.Funcs[i];
      steps = std::max(steps, NRowY(nullptr, f));
      const std::optional<PixelPosition> p = FunctionPoint(1, f);
      HasLastPoint[++k] = p.has_value();
      if (!p) continue;
      LastPosition[k] = *p;
      LastPoint[k] = PixelOf(*p);
      DrawWindowMarker(w, f, LastPoint[k]);
    }
  }
  return steps;
}

// True when the user chose to stop.
bool CheckPause() {
  if (!KeyPressed()) return false;
  bool stop = false;
  CheckBreakKey(KeyEsc, PausedPrefix, stop);
  if (!stop) ShowRunningMessage();
  return stop;
}

}  // namespace

void InitWindow(Real xMin, Real yMin, Real xMax, Real yMax, const ByteSet& functions) {
  InitGraphMode();
  if (WindowCount >= MaxWindows) Fail("InitWindow", ErrTooManyWindows);
  for (int f = MaxWindowFunction + 1; f <= 255; ++f) {
    if (functions.Contains(f)) Fail("InitWindow", ErrInvalidFunctionNumber);
  }
  FunctionWindow w;
  for (int f = 1; f <= MaxWindowFunction; ++f) {
    if (functions.Contains(f)) w.Funcs[++w.FuncCount] = static_cast<Byte>(f);
  }
  if (w.FuncCount == 0) Fail("InitWindow", ErrNoWindowFunctions);
  // LastPoint has one slot per curve of all windows together.
  if (CurvesDefined() + w.FuncCount > MaxWindowCurves) Fail("InitWindow", ErrTooManyWindows);

  Axis(xMin, yMin, xMax, yMax);
  ClearPlotWindow();
  DrawAxes();

  w.YTop = YTop;
  w.XLeft = XLeft;
  w.XScale = XScale;
  w.YScale = YScale;
  w.BoxLeft = static_cast<std::int16_t>(BoxLeft);
  w.BoxTop = static_cast<std::int16_t>(BoxTop);
  w.BoxRight = static_cast<std::int16_t>(BoxRight);
  w.BoxBottom = static_cast<std::int16_t>(BoxBottom);
  WindowTable[++WindowCount] = w;
}

void DPlot(WindowFunctionHook fx, WindowFunctionHook fy) {
  if (WindowCount == 0) Fail("DPlot", ErrWindowsNotInitialised);
  if (fx == nullptr || fy == nullptr) Fail("DPlot", ErrFunctionNotDefined);
  FuncX = fx;
  FuncY = fy;
  Redrawable = false;  // an animation cannot be replayed by the menu's redraws
  PlotMenu(RunDPlot);
}

void RunDPlot() {
  ShowRunningMessage();
  const std::int32_t steps = DrawStartPoints();

  for (std::int32_t t = 2; t <= steps; ++t) {
    int k = 0;
    bool stepsLeft = false;
    for (int wi = 1; wi <= WindowCount; ++wi) {
      const FunctionWindow& w = WindowTable[wi];
      LoadMapping(w);
      for (int i = 1; i <= w.FuncCount; ++i) {
        if (CheckPause()) {
          WindowCount = 0;
          return;
        }
        const std::int32_t f = w.Funcs[i];
        ++k;
        if (NRowY(nullptr, f) < t) continue;  // this curve has ended
        stepsLeft = true;
        const std::optional<PixelPosition> p = FunctionPoint(t, f);
        if (!p) continue;
        if (HasLastPoint[k]) DrawWindowSegment(w, f, LastPosition[k], *p);
        LastPosition[k] = *p;
        LastPoint[k] = PixelOf(*p);
        DrawWindowMarker(w, f, LastPoint[k]);
        HasLastPoint[k] = true;
      }
    }
    // No curve had step t: none has a later one, unless its count fell while
    // the run went on (a host's live data that ended), which ends it here.
    if (!stepsLeft) break;
  }
  WindowCount = 0;
}

}  // namespace lumaplot
