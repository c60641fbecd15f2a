// PlotSpline as a whole: the picture, the hooks and state put back, every
// block released, and the demonstration's spline page.
#include "lumaplot/spline/spline_plot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/palette_png.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "spline/spline_test_support.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::BuildSplines;
using testing::Columns;
using testing::FramebuffersEqual;
using testing::HostColumns;
using testing::InstallHostHooks;
using testing::StoredPoints;

constexpr Real M = MissingValue;

void StartQuietly() {
  InitGraphMode();
  StatusLineOn = false;
  InstallHostHooks();
}

// [SECTION] The picture

// The generated points of the current settings, as host data.
void SplinePointsOf(const HostColumns& x, const HostColumns& y, HostColumns& sx, HostColumns& sy) {
  BuildSplines(x, y);
  sx.Cols.clear();
  sy.Cols.clear();
  for (int c = 1; c <= SplineYCols; ++c) {
    sx.Cols.push_back(StoredPoints(SplineXPoints, c));
    sy.Cols.push_back(StoredPoints(SplineYPoints, c));
  }
  ReleaseSplines();
}

Byte NoAttribute(std::int32_t) { return 0; }

struct PictureCase {
  const char* Name;
  std::vector<std::vector<Real>> X, Y;
  bool Global;
};

// PlotSpline draws what Plot draws of the generated points without markers,
// overlaid by what Plot draws of the data without lines.
TEST(PlotSpline, PictureIsTheCurvesThenTheDataMarkers) {
  const PictureCase cases[] = {
      {"one X column, three curves, local",
       {{0, 1, 2, 3, 4, 5}},
       {{0, 2, 1, 3, 2, 4}, {1, 1, 0, 0, 1, 1}, {-1, 3, -1, 3, -1, 3}},
       false},
      {"one X column, three curves, global",
       {{0, 1, 2, 3, 4, 5}},
       {{0, 2, 1, 3, 2, 4}, {1, 1, 0, 0, 1, 1}, {-1, 3, -1, 3, -1, 3}},
       true},
      {"own X columns, one falling",
       {{0, 0.5, 2, 3}, {6, 4, 1, -1}},
       {{5, 1, 4, 0}, {0, 2, -3, 1}},
       false},
      {"missing points inside", {{0, 1, M, 3, 4}}, {{1, 3, 2, M, 0}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    StartQuietly();
    GlobalSpline = c.Global;
    SplineSteps = 20;
    MarkerSize = 3;
    const HostColumns x = Columns(c.X);
    const HostColumns y = Columns(c.Y);
    PlotSpline(x, y);
    const Framebuffer actual = testing::ScreenCopy();

    HostColumns sx, sy;
    SplinePointsOf(x, y, sx, sy);
    InstallHostHooks();
    ClearDevice();
    MarkerType = NoAttribute;
    Plot(sx, sy);
    MarkerType = DefaultMarkerType;
    CurveStyle = NoAttribute;
    HoldOn();
    Plot(x, y);
    HoldOff();
    CurveStyle = DefaultCurveStyle;
    EXPECT_TRUE(FramebuffersEqual(actual, testing::ScreenCopy(), "spline_picture"));
  }
}

TEST(PlotSpline, TheYAxisCoversTheCurvesOvershoot) {
  StartQuietly();
  const HostColumns x = Columns({{0, 1, 2, 3}});
  const HostColumns y = Columns({{0, 0, 1, 1}});
  PlotSpline(x, y);
  // The first segment leaves (1, 0) rising and dips below 0 before it.
  EXPECT_LT(YMin, 0);
  EXPECT_GT(YMax, 1);
  EXPECT_EQ(XMin, 0);
  EXPECT_EQ(XMax, 3);
}

// With the status line on, the picture waits in the plot menu; Continue
// returns with every block released.
TEST(PlotSpline, ReturnsFromThePlotMenuOnContinue) {
  InitGraphMode();
  InstallHostHooks();
  SetHeapLimit(1 << 20);
  const std::uint32_t free = LargestFreeBlock();
  UseKeyScript("Enter");
  const HostColumns x = Columns({{0, 1, 2, 3}});
  const HostColumns y = Columns({{0, 1, 0, 1}});
  PlotSpline(x, y);
  EXPECT_EQ(LargestFreeBlock(), free);
  EXPECT_TRUE(Redrawable);
}

// [SECTION] State put back

int MarkerCalls = 0;
int StyleCalls = 0;
Byte CountedMarker(std::int32_t n) {
  ++MarkerCalls;
  return DefaultMarkerType(n);
}
Byte CountedStyle(std::int32_t n) {
  ++StyleCalls;
  return DefaultCurveStyle(n);
}

TEST(PlotSpline, PutsBackHooksAndStateAndReleasesEveryBlock) {
  for (bool hold : {false, true}) {
    SCOPED_TRACE(hold ? "held" : "not held");
    StartQuietly();
    SetHeapLimit(1 << 20);
    const std::uint32_t free = LargestFreeBlock();
    MarkerType = CountedMarker;
    CurveStyle = CountedStyle;
    MarkerCalls = StyleCalls = 0;
    HoldPlot = hold;
    const HostColumns x = Columns({{0, 1, 2, 3}});
    const HostColumns y = Columns({{0, 1, 0, 1}, {1, 0, 1, 0}});
    PlotSpline(x, y);

    EXPECT_EQ(NColX, testing::HostColumnCount);
    EXPECT_EQ(NColY, testing::HostColumnCount);
    EXPECT_EQ(NRowX, testing::HostRowCount);
    EXPECT_EQ(NRowY, testing::HostRowCount);
    EXPECT_EQ(GetMX, testing::HostElement);
    EXPECT_EQ(GetMY, testing::HostElement);
    EXPECT_EQ(MarkerType, CountedMarker);
    EXPECT_EQ(CurveStyle, CountedStyle);
    EXPECT_EQ(PlotX, &x);
    EXPECT_EQ(PlotY, &y);
    EXPECT_EQ(HoldPlot, hold);
    EXPECT_EQ(Redrawable, !hold);
    // The host's marker hook is asked in the marker pass only, its style hook
    // in the line pass only: once per curve each.
    EXPECT_EQ(MarkerCalls, 2);
    EXPECT_EQ(StyleCalls, 2);
    EXPECT_EQ(LargestFreeBlock(), free);
    for (int c = 1; c <= MaxSplineCurves; ++c) {
      EXPECT_EQ(SplineXPoints[c], nullptr);
      EXPECT_EQ(SplineYPoints[c], nullptr);
    }
    EXPECT_EQ(ValidRows, nullptr);
    HoldPlot = false;
  }
}

// A redraw replays the stored points: the host's data are read by the marker
// pass only, and the picture is the same.
int DataReads = 0;
Real CountedElement(const void* d, std::int32_t row, std::int32_t col) {
  ++DataReads;
  return testing::HostElement(d, row, col);
}

TEST(DrawSplines, RedrawsFromTheStoreWithoutRecomputing) {
  StartQuietly();
  const HostColumns x = Columns({{0, 1, 2, 3}});
  const HostColumns y = Columns({{0, 1, 0, 1}});
  FindLimits(XMin, XMax, &x, 1, 1, NRowX, GetMX);
  BuildSplines(x, y);
  FindLimits(YMin, YMax, &SplineYPoints, 1, 1, SplineRows, SplineValue);
  DrawSplines();
  const Framebuffer first = testing::ScreenCopy();
  GetMX = GetMY = CountedElement;
  DataReads = 0;
  ClearDevice();
  DrawSplines();
  EXPECT_TRUE(FramebuffersEqual(testing::ScreenCopy(), first, "spline_redraw"));
  // FirstValidPoint, then X and Y of every row.
  EXPECT_LE(DataReads, 2 + 2 * 4);
  ReleaseSplines();
}

// [SECTION] The demonstration's spline page

TEST(PlotSpline, DemonstrationPage) {
  StartQuietly();
  std::mt19937 random(1989);
  std::uniform_real_distribution<Real> uniform(0.0, 1.0);
  HostColumns x, y;
  x.Cols.assign(5, std::vector<Real>(7));
  y.Cols.assign(5, std::vector<Real>(7));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 7; ++j) {
      x.Cols[i][j] = 0.689 * (j + 1);
      y.Cols[i][j] = 5 * uniform(random);
    }

  SetMarkerTypes("1..16", "1..16");
  GlobalSpline = true;
  SetCurveStyles("1..16", "1..16");
  SubPlot(1, 1, 1);
  SetLabels("Spline Demo. Global And Local Splines. Lumaplot 3.0", "", "");
  PlotSpline(x, y);
  std::set<int> globalColours;
  for (auto p : Screen().Pixels) globalColours.insert(p);
  HoldOn();
  GlobalSpline = false;
  SetCurveColors("1..16", "6..15");
  PlotSpline(x, y);
  HoldOff();
  EXPECT_FALSE(Redrawable);

  if (const char* dir = std::getenv("LUMAPLOT_PICTURES")) {
    ASSERT_TRUE(WriteScreenPng(std::string(dir) + "/spline_demo.png"));
  }
  // The global splines in colours 1..5 (markers 2..6) stay under the local
  // ones in colours 6..10.
  std::set<int> colours;
  for (auto p : Screen().Pixels) colours.insert(p);
  for (int c = 1; c <= 10; ++c) EXPECT_TRUE(colours.count(c)) << "colour " << c;
  for (int c = 7; c <= 10; ++c) EXPECT_FALSE(globalColours.count(c)) << "colour " << c;
}

}  // namespace
}  // namespace lumaplot
