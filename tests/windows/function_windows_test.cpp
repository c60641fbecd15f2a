// InitWindow and DPlot: the windows, the order of the host's calls, the start
// points, the curves' slots, pausing and stopping, and the pictures.
#include "lumaplot/windows/function_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/palette_png.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "spline/spline_test_support.h"
#include "support/framebuffer_compare.h"
#include "windows/walk_functions.h"

namespace lumaplot {
namespace {

using testing::ExpectSameEnding;

// [SECTION] Host functions that log their calls

std::vector<std::string> HostCalls;
std::vector<std::int32_t> FunctionSteps(17, 0);  // steps of function f, from NRowY

std::int32_t StepsOf(const void*, std::int32_t f) { return FunctionSteps.at(f); }

// A short diagonal walk per function, drawn near the middle of a window.
Real LoggedX(std::int32_t t, std::int32_t f) {
  HostCalls.push_back("X" + std::to_string(t) + "," + std::to_string(f));
  return 0.1 * t + 0.01 * f;
}
Real LoggedY(std::int32_t t, std::int32_t f) {
  HostCalls.push_back("Y" + std::to_string(t) + "," + std::to_string(f));
  return 0.05 * t - 0.02 * f;
}

// Pixels inside the window's box (frame excluded) drawn in a colour other than
// the axes' (grid and ticks).
int CurvePixels(const FunctionWindow& w) {
  int n = 0;
  for (int y = w.BoxTop + 1; y < w.BoxBottom; ++y)
    for (int x = w.BoxLeft + 1; x < w.BoxRight; ++x) {
      const int c = testing::PixelAt(x, y);
      n += c != 0 && c != AxisColor;
    }
  return n;
}

void Start() {
  InitGraphMode();
  StatusLineOn = false;
  NRowY = StepsOf;
  HostCalls.clear();
}

// [SECTION] InitWindow

TEST(InitWindow, DrawsAndRecordsTheWindow) {
  Start();
  SubPlot(2, 2, 2);
  InitWindow(-1, -2, 3, 2, {0, 3, 1});
  ASSERT_EQ(WindowCount, 1);
  const FunctionWindow& w = WindowTable[1];
  EXPECT_EQ(w.FuncCount, 2);
  EXPECT_EQ(w.Funcs[1], 1);
  EXPECT_EQ(w.Funcs[2], 3);
  EXPECT_EQ(w.YTop, YTop);
  EXPECT_EQ(w.XLeft, XLeft);
  EXPECT_EQ(w.XScale, XScale);
  EXPECT_EQ(w.YScale, YScale);
  EXPECT_EQ(w.BoxLeft, BoxLeft);
  EXPECT_EQ(w.BoxTop, BoxTop);
  EXPECT_EQ(w.BoxRight, BoxRight);
  EXPECT_EQ(w.BoxBottom, BoxBottom);
  // The limits are the axis's ends, in the right half of the screen.
  EXPECT_EQ(XMin, -1);
  EXPECT_EQ(YMax, 2);
  EXPECT_TRUE(ManualLimits);
  EXPECT_GE(w.BoxLeft, 320);
  EXPECT_GT(testing::CountSet(w.BoxLeft, w.BoxTop, w.BoxRight, w.BoxBottom), 0);
}

TEST(InitWindow, WhileHeldTakesOverThePicturesMapping) {
  Start();
  InitWindow(0, 0, 10, 10, {1});
  const FunctionWindow first = WindowTable[1];
  HoldOn();
  const Framebuffer before = testing::ScreenCopy();
  InitWindow(-5, -5, 5, 5, {2});
  HoldOff();
  EXPECT_TRUE(testing::FramebuffersEqual(testing::ScreenCopy(), before, "held_window"));
  EXPECT_EQ(WindowTable[2].XLeft, first.XLeft);
  EXPECT_EQ(WindowTable[2].BoxRight, first.BoxRight);
}

std::function<void()> Reported(
    const char* routine, std::uint16_t code, const std::function<void()>& before = [] {}) {
  return [=] {
    InitGraphMode();
    before();
    NewError(true, routine, "", code);
  };
}

void DefineWindows(int n) {
  for (int w = 1; w <= n; ++w) InitWindow(0, 0, 1, 1, {w});
}

struct ErrorCase {
  const char* Name;
  std::function<void()> Body, Reference;
};

TEST(InitWindow, Errors) {
  const ErrorCase cases[] = {
      {"a 17th window",
       [] {
         InitGraphMode();
         DefineWindows(17);
       },
       Reported("InitWindow", ErrTooManyWindows, [] { DefineWindows(16); })},
      {"function 17",
       [] {
         InitWindow(0, 0, 1, 1, {1, 17});
       },
       Reported("InitWindow", ErrInvalidFunctionNumber)},
      {"function 255", [] { InitWindow(0, 0, 1, 1, {255}); },
       Reported("InitWindow", ErrInvalidFunctionNumber)},
      {"only 0", [] { InitWindow(0, 0, 1, 1, {0}); }, Reported("InitWindow", ErrNoWindowFunctions)},
      {"no functions", [] { InitWindow(0, 0, 1, 1, {}); },
       Reported("InitWindow", ErrNoWindowFunctions)},
      {"equal X limits", [] { InitWindow(5, 0, 5, 1, {1}); }, Reported("Axis", ErrInvalidBorders)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectSameEnding(c.Body, c.Reference);
  }
}

// LastPoint has 16 slots: a window that would bring the curves of all windows
// above 16 is refused before it is drawn.
TEST(InitWindow, MoreThan16CurvesInAllAreRefused) {
  ByteSet all;
  for (int f = 1; f <= 16; ++f) all.Include(f);
  ExpectSameEnding(
      [=] {
        InitWindow(0, 0, 1, 1, all);
        InitWindow(0, 0, 1, 1, {4});
      },
      Reported("InitWindow", ErrTooManyWindows, [=] { InitWindow(0, 0, 1, 1, all); }));
  ExpectSameEnding(
      [] {
        InitGraphMode();
        for (int w = 1; w <= 8; ++w) InitWindow(0, 0, 1, 1, {1, 2});
        InitWindow(0, 0, 1, 1, {3});
      },
      Reported("InitWindow", ErrTooManyWindows, [] {
        for (int w = 1; w <= 8; ++w) InitWindow(0, 0, 1, 1, {1, 2});
      }));
  // Exactly 16 curves are accepted.
  Start();
  InitWindow(0, 0, 1, 1, all);
  EXPECT_EQ(WindowCount, 1);
}

// [SECTION] DPlot

TEST(DPlot, WithoutWindowsIsRefused) {
  ExpectSameEnding(
      [] {
        InitGraphMode();
        DPlot(LoggedX, LoggedY);
      },
      Reported("DPlot", ErrWindowsNotInitialised));
  // The windows are used up by a DPlot.
  ExpectSameEnding(
      [] {
        Start();
        FunctionSteps[1] = 3;
        InitWindow(0, -1, 1, 1, {1});
        DPlot(LoggedX, LoggedY);
        DPlot(LoggedX, LoggedY);
      },
      Reported("DPlot", ErrWindowsNotInitialised, [] {
        StatusLineOn = false;
        NRowY = StepsOf;
        FunctionSteps[1] = 3;
        InitWindow(0, -1, 1, 1, {1});
        DPlot(LoggedX, LoggedY);
      }));
}

// Two windows sharing function 3; functions with 3, 1, 2 and 0 steps.
void DefineOrderWindows() {
  FunctionSteps[1] = 3;
  FunctionSteps[2] = 1;
  FunctionSteps[3] = 2;
  FunctionSteps[4] = 0;
  SubPlot(1, 2, 1);
  InitWindow(0, -1, 1, 1, {3, 1});
  SubPlot(1, 2, 2);
  InitWindow(-1, -1, 1, 1, {4, 2, 3});
}

TEST(DPlot, CallOrderStartPointsAndSlots) {
  Start();
  DefineOrderWindows();
  const FunctionWindow w1 = WindowTable[1], w2 = WindowTable[2];
  DPlot(LoggedX, LoggedY);
  const std::vector<std::string> expected = {
      // Start points of every function, 0 steps included.
      "X1,1", "Y1,1", "X1,3", "Y1,3", "X1,2", "Y1,2", "X1,3", "Y1,3", "X1,4", "Y1,4",
      // Step 2: functions 1 and 3 of window 1, 3 of window 2.
      "X2,1", "Y2,1", "X2,3", "Y2,3", "X2,3", "Y2,3",
      // Step 3: function 1 only.
      "X3,1", "Y3,1"};
  EXPECT_EQ(HostCalls, expected);
  EXPECT_EQ(WindowCount, 0);
  EXPECT_FALSE(Redrawable);
  EXPECT_EQ(FuncX, LoggedX);
  EXPECT_EQ(FuncY, LoggedY);

  // Slot k is the k-th (window, function) pair; it holds the curve's end.
  auto pixel = [](const FunctionWindow& w, std::int32_t t, std::int32_t f) {
    YTop = w.YTop;
    XLeft = w.XLeft;
    XScale = w.XScale;
    YScale = w.YScale;
    return PixelPoint{XToPixel(0.1 * t + 0.01 * f), YToPixel(0.05 * t - 0.02 * f)};
  };
  EXPECT_EQ(LastPoint[1], pixel(w1, 3, 1));
  EXPECT_EQ(LastPoint[2], pixel(w1, 2, 3));
  EXPECT_EQ(LastPoint[3], pixel(w2, 1, 2));
  EXPECT_EQ(LastPoint[4], pixel(w2, 2, 3));
  EXPECT_EQ(LastPoint[5], pixel(w2, 1, 4));
}

// Every function step polls the keyboard; a key other than Esc is swallowed
// and the plotting goes on; Esc and N go on where they stopped; Esc and Y
// stop at once, keeping what was drawn.
struct PauseCase {
  const char* Name;
  const char* Keys;
  bool Stops;
};

TEST(DPlot, PausingAndStopping) {
  const PauseCase cases[] = {
      {"another key", "after:2 +x", false},
      {"Esc, then N", "after:2 +Esc n", false},
      {"Esc, then Y", "after:2 +Esc y", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto result = testing::RunInChild([&] {
      Start();
      UseKeyScript(c.Keys);
      FunctionSteps[1] = 6;
      SetMarkerTypes("1", "12");
      InitWindow(0, -1, 1, 1, {1});
      DPlot(LoggedX, LoggedY);
      std::printf("%zu %d %d\n", HostCalls.size(), WindowCount, CurvePixels(WindowTable[1]) > 0);
    });
    ASSERT_TRUE(result.ReturnedNormally) << result.Stdout << result.Stderr;
    std::size_t n = 0;
    int count = -1, drawn = -1;
    ASSERT_EQ(std::sscanf(result.Stdout.c_str(), "%zu %d %d", &n, &count, &drawn), 3)
        << result.Stdout;
    EXPECT_EQ(count, 0);
    EXPECT_EQ(drawn, 1);
    if (c.Stops) {
      EXPECT_LT(n, 12u);
      EXPECT_GE(n, 4u);  // the start point and at least one step
    } else {
      EXPECT_EQ(n, 12u);
    }
  }
}

// [SECTION] Pictures

Real PathX(std::int32_t t, std::int32_t) { return t - 1.0; }
Real PathY(std::int32_t t, std::int32_t) {
  if (t == 3) SetCurveColors("1", "4");  // read again for the following segments
  return 0;
}

TEST(DPlot, AttributesAreReadForEverySegment) {
  Start();
  FunctionSteps[1] = 5;
  SetCurveColors("1", "2");
  SetMarkerTypes("1", "0");
  GridOn = false;
  InitWindow(-0.5, -1, 4.5, 1, {1});
  DPlot(PathX, PathY);
  const FunctionWindow& w = WindowTable[1];
  auto colourAt = [&](Real x) {
    YTop = w.YTop;
    XLeft = w.XLeft;
    XScale = w.XScale;
    YScale = w.YScale;
    return testing::PixelAt(w.BoxLeft + XToPixel(x), w.BoxTop + YToPixel(0));
  };
  EXPECT_EQ(colourAt(0.5), 2);  // segment 1 -> 2, drawn before the change
  EXPECT_EQ(colourAt(1.5), 4);  // segment 2 -> 3, after FuncY(3) changed it
  EXPECT_EQ(colourAt(3.5), 4);
}

Real OutAndBackX(std::int32_t t, std::int32_t) { return t == 2 ? 10.0 : 0.2 * t; }
Real OutAndBackY(std::int32_t t, std::int32_t) { return t == 2 ? 10.0 : 0.0; }

// Segments are clipped to the box, markers to the box widened by MarkerSize;
// a curve coming back is drawn again, the entering segment included.
TEST(DPlot, ClipsSegmentsToTheBoxAndMarkersToTheWidenedBox) {
  Start();
  FunctionSteps[1] = 4;
  SetCurveColors("1", "5");
  SetMarkerColors("1", "6");
  SetMarkerTypes("1", "12");
  MarkerSize = 4;
  GridOn = false;
  FrameOn = false;
  SetLabels("", "", "");
  InitWindow(0, -1, 1, 1, {1});
  DPlot(OutAndBackX, OutAndBackY);
  const FunctionWindow& w = WindowTable[1];
  const Framebuffer& fb = Screen();
  int outsideBox = 0, outsideWidened = 0, lineInside = 0;
  for (int y = 0; y < fb.Height; ++y)
    for (int x = 0; x < fb.Width; ++x) {
      const int c = fb.Pixels[std::size_t(y) * fb.Width + x];
      const bool inBox = x >= w.BoxLeft && x <= w.BoxRight && y >= w.BoxTop && y <= w.BoxBottom;
      const bool inWide =
          x >= w.BoxLeft - 4 && x <= w.BoxRight + 4 && y >= w.BoxTop - 4 && y <= w.BoxBottom + 4;
      if (c == 5 && !inBox) ++outsideBox;
      if (c == 6 && !inWide) ++outsideWidened;
      if (c == 5 && inBox) ++lineInside;
    }
  EXPECT_EQ(outsideBox, 0);
  EXPECT_EQ(outsideWidened, 0);
  // The way out, the way back in and the last segment are drawn.
  YTop = w.YTop;
  XLeft = w.XLeft;
  XScale = w.XScale;
  YScale = w.YScale;
  const int y0 = w.BoxTop + YToPixel(0);
  EXPECT_EQ(testing::PixelAt(w.BoxLeft + XToPixel(0.7), y0), 5);  // segment 3 -> 4
  EXPECT_GT(lineInside, 0);
}

Real FarX(std::int32_t t, std::int32_t) { return t == 2 ? 0.3 + 2000 : 0.3; }
Real FarY(std::int32_t t, std::int32_t) { return t == 2 ? 0.3 + 1000 : 0.3; }

// A step far beyond the window (thousands of box widths) keeps its slope in
// the box, out and back: every line pixel on the true line to within
// rounding, and no gap along it.
TEST(DPlot, SegmentsToFarPointsKeepTheirTrueSlope) {
  Start();
  FunctionSteps[1] = 3;  // out and back
  SetCurveColors("1", "5");
  SetMarkerTypes("1", "0");
  GridOn = false;
  InitWindow(0, 0, 1, 1, {1});
  DPlot(FarX, FarY);
  const FunctionWindow& w = WindowTable[1];
  // The true line through (0.3, 0.3) with slope 1/2 in values, in screen pixels.
  const Real sx = w.BoxLeft + (0.3 - w.XLeft) * w.XScale;
  const Real sy = w.BoxTop + (w.YTop - 0.3) * w.YScale;
  const Real slope = -0.5 * w.YScale / w.XScale;  // rows per column
  ASSERT_LE(std::fabs(slope), 1.0);
  Real worst = 0;
  std::vector<bool> column(std::size_t(w.BoxRight) + 1, false);
  for (int y = w.BoxTop + 1; y < w.BoxBottom; ++y)
    for (int x = w.BoxLeft + 1; x < w.BoxRight; ++x) {
      if (testing::PixelAt(x, y) != 5) continue;
      worst = std::max(worst, std::fabs(y - (sy + slope * (x - sx))));
      column[std::size_t(x)] = true;
    }
  // Half a pixel for the rounding of the start point, half for the line's.
  EXPECT_LE(worst, 1.0);
  int gaps = 0, spanned = 0;
  for (int x = int(std::ceil(sx)) + 1; x < w.BoxRight - 1; ++x) {
    const Real y = sy + slope * (x - sx);
    if (y <= w.BoxTop + 1 || y >= w.BoxBottom - 1) continue;
    ++spanned;
    gaps += !column[std::size_t(x)];
  }
  EXPECT_GT(spanned, 40);
  EXPECT_EQ(gaps, 0);
}

// A short walk whose first step, in x or in y, is no number; the reference
// walk repeats its second step instead (a segment of no length).
int NoNumberAtFirstStep = 0;  // 0: the reference, 1: x, 2: y
constexpr Real FirstStepXs[] = {0.4, 0.4, 0.7, 0.2, 0.5};
constexpr Real FirstStepYs[] = {0.5, 0.5, 0.8, 0.6, 0.1};
Real FirstStepX(std::int32_t t, std::int32_t) {
  return t == 1 && NoNumberAtFirstStep == 1 ? std::nan("") : FirstStepXs[t - 1];
}
Real FirstStepY(std::int32_t t, std::int32_t) {
  return t == 1 && NoNumberAtFirstStep == 2 ? std::nan("") : FirstStepYs[t - 1];
}

// A curve whose first step has no number starts at its first step that has
// one, and draws every segment after it: no line from a corner of the box or
// from where an earlier DPlot ended, no marker for the step without a number.
TEST(DPlot, ACurveWhoseFirstStepIsNoNumberStartsAtItsSecond) {
  auto draw = [](int noNumber) {
    Start();
    FunctionSteps[1] = 5;
    SetCurveColors("1", "5");
    SetMarkerColors("1", "6");
    SetMarkerTypes("1", "12");
    GridOn = false;
    NoNumberAtFirstStep = noNumber;
    InitWindow(0, 0, 1, 1, {1});
    const FunctionWindow w = WindowTable[1];
    DPlot(FirstStepX, FirstStepY);
    EXPECT_GT(CurvePixels(w), 50) << "the walk is drawn";
    return Screen().Pixels;
  };
  // Without a number in x first (in a fresh process, no curve has ended
  // anywhere yet), then in y (after a DPlot that ended elsewhere).
  const std::vector<std::uint8_t> x = draw(1);
  const std::vector<std::uint8_t> y = draw(2);
  const std::vector<std::uint8_t> reference = draw(0);
  EXPECT_TRUE(x == reference) << "no number in x";
  EXPECT_TRUE(y == reference) << "no number in y";
}

// [SECTION] The demonstration's dynamic page

TEST(DPlot, DemonstrationPage) {
  InitGraphMode();
  StatusLineOn = false;
  NRowX = NRowY = testing::DemoSteps;
  SetMarkerTypes("1..16", "0");
  for (int w = 1; w <= 4; ++w) {
    const auto& d = testing::WalkWindows[w - 1];
    SetLabels(d.Title, "", "");
    SubPlot(2, 2, static_cast<Byte>(w));
    InitWindow(d.XMin, d.YMin, d.XMax, d.YMax, {w});
  }
  const OneBased<FunctionWindow, MaxWindows> table = WindowTable;
  DPlot(testing::WalkXFunction, testing::WalkYFunction);
  if (const char* dir = std::getenv("LUMAPLOT_PICTURES")) {
    ASSERT_TRUE(WriteScreenPng(std::string(dir) + "/dplot_demo.png"));
  }
  // Every window shows a curve in its box.
  for (int w = 1; w <= 4; ++w) {
    const FunctionWindow& fw = table[w];
    EXPECT_GT(CurvePixels(fw), 200) << "window " << w;
  }
}

}  // namespace
}  // namespace lumaplot
