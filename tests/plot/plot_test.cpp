#include "lumaplot/plot/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/platform/display.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/palette_png.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "plot_test_support.h"

namespace lumaplot {
namespace {

using testing::Columns;
using testing::CountSet;
using testing::HostColumns;
using testing::PixelAt;
using testing::RunEnding;

constexpr Real M = MissingValue;

// The demonstration's line-plot data: 25 points of 16 curves.
struct DemoData {
  RealMatrix X, Y;
  DemoData() {
    MakeArray(X, 25, 16);
    MakeArray(Y, 25, 16);
    for (int i = 1; i <= 16; ++i)
      for (int j = 1; j <= 25; ++j) {
        LetA(X, j, i, 4.8 * j - 0.3 * i);
        LetA(Y, j, i, 0.8 * (i + 20) * std::sin(i * j / 60.0));
      }
  }
  ~DemoData() {
    FreeA(X);
    FreeA(Y);
  }
};

void FirstDemoPlotSettings() {
  SetLabels("Plot(X,Y) Procedure.      Lumaplot 3.0", "Label X", "Label Y");
  SetMarkerTypes("1..16", "0");
  SetCurveStyles("1..16", "1");
}

// Compares the screen with a reference PNG of tests/plot/data; on a mismatch
// (or a missing reference) the actual screen is written beside the tests.
void ExpectScreenMatches(const std::string& name) {
  const char* env = std::getenv("LUMAPLOT_TEST_DATA");
  const std::string dir =
      env != nullptr ? env : (std::filesystem::path(__FILE__).parent_path() / "data").string();
  int w = 0, h = 0;
  const auto expected = testing::ReadPngRgb(dir + "/" + name, w, h);
  const auto actual = testing::ScreenRgb();
  if (expected != actual) {
    const std::string out = std::filesystem::absolute("actual_" + name).string();
    WriteScreenPng(out);
    std::size_t first = 0;
    while (first < expected.size() && first < actual.size() && expected[first] == actual[first])
      ++first;
    const int fbw = Screen().Width;
    ADD_FAILURE() << name << " differs (reference " << w << " x " << h << "), first at pixel ("
                  << first / 3 % fbw << ", " << first / 3 / fbw << "); actual written to " << out;
  }
}

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override { StatusLineOn = false; }
};

TEST_F(PlotTest, DemonstrationLinePlot) {
  DemoData demo;
  FirstDemoPlotSettings();
  Plot(demo.X, demo.Y);
  EXPECT_DOUBLE_EQ(XMin, 4.8 - 0.3 * 16);
  EXPECT_DOUBLE_EQ(XMax, 4.8 * 25 - 0.3);
  EXPECT_EQ(BoxTop, 20);
  ExpectScreenMatches("demo_line_plot.png");
}

TEST_F(PlotTest, ManualLimitsWithHorizontalYLabel) {
  DemoData demo;
  FirstDemoPlotSettings();
  SetMarkerTypes("1..16", "1..16");
  VerticalYLabel = false;
  Axis(10, -10, 60, 30);
  Plot(demo.X, demo.Y);
  EXPECT_EQ(XMin, 10);
  EXPECT_EQ(YMax, 30);
  ExpectScreenMatches("manual_limits.png");
}

// [SECTION] Columns, rows and hooks

TEST_F(PlotTest, ColumnAndRowMismatchesEndTheProgram) {
  struct Case {
    HostColumns X, Y;
    std::string Line;
  };
  const std::vector<Case> cases = {
      {Columns({{1, 2}, {1, 2}}), Columns({{1, 2}, {1, 2}, {1, 2}}),
       "* Fatal error * 13 * Plot * Invalid number of columns"},
      {Columns({{1, 2, 3}}), Columns({{1, 2, 3}, {1, 2}}),
       "* Fatal error * 14 * Plot * Invalid number of rows"},
      {Columns({{1, 2, 3}, {1, 2}}), Columns({{1, 2, 3}, {1, 2, 3}}),
       "* Fatal error * 14 * Plot * Invalid number of rows"},
      {Columns({{1, 2, 3}}), Columns({{M, M, M}}), "* Fatal error * 6 * FindLimits * Max = Min"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    const auto r = RunEnding([&] {
      testing::InstallHostHooks();
      UseKeyScript("Enter");
      Plot(c.X, c.Y);
    });
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.ExitStatus, 0);
    EXPECT_NE(r.Stdout.find(c.Line), std::string::npos) << r.Stdout << r.Stderr;
  }
}

// A host's own data structure: samples of a time and three readings, read
// through hooks that count every call per (row, column).
struct Sample {
  Real T;
  Real V[3];
};
struct Recording {
  std::vector<Sample> Samples;
  std::map<std::pair<int, int>, int> XReads, YReads;
  std::vector<std::pair<int, int>> Pairs;  // (X column, Y column) of a Y read right after an X read
  std::string Log;                         // attribute hooks and curve reads, in order
  int PendingXCol = 0, PendingXRow = 0;
};
Recording* Rec = nullptr;

std::int32_t OneColumn(const void*) { return 1; }
std::int32_t ThreeColumns(const void*) { return 3; }
std::int32_t SampleRows(const void* d, std::int32_t) {
  return std::int32_t(static_cast<const Recording*>(d)->Samples.size());
}
Real SampleTime(const void* d, std::int32_t row, std::int32_t col) {
  ++Rec->XReads[{row, col}];
  Rec->PendingXCol = col;
  Rec->PendingXRow = row;
  return static_cast<const Recording*>(d)->Samples.at(row - 1).T;
}
Real SampleValue(const void* d, std::int32_t row, std::int32_t col) {
  ++Rec->YReads[{row, col}];
  if (Rec->PendingXCol != 0 && Rec->PendingXRow == row)
    Rec->Pairs.push_back({Rec->PendingXCol, col});
  Rec->PendingXCol = 0;
  if (Rec->Log.empty() || Rec->Log.back() != char('0' + col)) Rec->Log += char('0' + col);
  return static_cast<const Recording*>(d)->Samples.at(row - 1).V[col - 1];
}
#define ATTRIBUTE_HOOK(name, letter, value)                              \
  Byte name(std::int32_t curve) {                                        \
    Rec->Log += std::string(" ") + letter + std::to_string(curve) + " "; \
    return value;                                                        \
  }
ATTRIBUTE_HOOK(LogColor, "C", 4)
ATTRIBUTE_HOOK(LogMarkerColor, "M", 5)
ATTRIBUTE_HOOK(LogWidth, "W", 1)
ATTRIBUTE_HOOK(LogStyle, "S", 1)
ATTRIBUTE_HOOK(LogMarker, "T", 12)
#undef ATTRIBUTE_HOOK

class HostHookTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    for (int r = 0; r < 20; ++r)
      rec.Samples.push_back({0.5 * r, {std::sin(r * 0.3), 2 + std::cos(r * 0.2), r * 0.1 - 1}});
    Rec = &rec;
    NColX = OneColumn;
    NColY = ThreeColumns;
    NRowX = NRowY = SampleRows;
    GetMX = SampleTime;
    GetMY = SampleValue;
    CurveColor = LogColor;
    MarkerColor = LogMarkerColor;
    CurveWidth = LogWidth;
    CurveStyle = LogStyle;
    MarkerType = LogMarker;
  }
  Recording rec;
};

TEST_F(HostHookTest, EveryPointCostsOneReadPerPass) {
  Plot(rec, rec);
  // X: the limits, then line and markers of each of the three curves.
  // Y: the limits, the line and the markers of its own curve.
  for (int row = 1; row <= 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ((rec.XReads[{row, 1}]), 1 + 3 * 2);
    for (int col = 1; col <= 3; ++col) EXPECT_EQ((rec.YReads[{row, col}]), 3);
  }
  EXPECT_EQ(rec.XReads.size(), 20u);
  EXPECT_EQ(rec.YReads.size(), 60u);
}

TEST_F(HostHookTest, AttributesAreAskedInOrderAndEachCurveIsDrawnWhole) {
  Plot(rec, rec);
  // The limits read columns 1, 2, 3 first; then per curve its attributes, then
  // its own column (line and markers).
  EXPECT_EQ(rec.Log,
            "123"
            " C1  M1  W1  S1  T1 1"
            " C2  M2  W2  S2  T2 2"
            " C3  M3  W3  S3  T3 3");
}

TEST_F(HostHookTest, OneXColumnServesEveryCurve) {
  Plot(rec, rec);
  ASSERT_EQ(rec.Pairs.size(), 20u * 3 * 2);
  for (auto [xc, yc] : rec.Pairs) EXPECT_EQ(xc, 1);
}

TEST_F(PlotTest, MatchingColumnsPairCurveKWithXColumnK) {
  DemoData demo;
  Recording rec;
  Rec = &rec;
  static ElementHook matrixGet = GetMX;
  matrixGet = GetMX;
  GetMX = [](const void* d, std::int32_t r, std::int32_t c) {
    Rec->PendingXCol = c;
    Rec->PendingXRow = r;
    return matrixGet(d, r, c);
  };
  GetMY = [](const void* d, std::int32_t r, std::int32_t c) {
    if (Rec->PendingXCol != 0 && Rec->PendingXRow == r) Rec->Pairs.push_back({Rec->PendingXCol, c});
    Rec->PendingXCol = 0;
    return matrixGet(d, r, c);
  };
  Plot(demo.X, demo.Y);
  ASSERT_EQ(rec.Pairs.size(), 25u * 16 * 2);
  for (auto [xc, yc] : rec.Pairs) EXPECT_EQ(xc, yc);
}

// [SECTION] Status line, overlays, cells

TEST_F(PlotTest, WithoutStatusLineNothingIsShownBelowThePlot) {
  DemoData demo;
  Plot(demo.X, demo.Y);  // no key is available: a wait would end the test
  EXPECT_EQ(CountSet(0, PlotBottom + 1, GetMaxX(), GetMaxY()), 0);
  EXPECT_TRUE(Redrawable);
}

TEST_F(PlotTest, MainMenuBarWaitsAndContinueReturns) {
  StatusLineOn = true;
  DemoData demo;
  UseKeyScript("Enter");
  Plot(demo.X, demo.Y);
  // The menu bar: the title attribute's background over the whole status line,
  // the first item highlighted.
  EXPECT_EQ(PixelAt(GetMaxX(), GetMaxY()), TitleAttr / 16);
  const int item1 = ColumnX(int(std::string(" Main menu: ").size()) + 2);
  EXPECT_EQ(PixelAt(item1, GetMaxY() - 1), HiliteAttr / 16);
}

TEST_F(PlotTest, HeldPlotDrawsOverThePictureWithTheFirstScaling) {
  DemoData demo;
  Plot(demo.X, demo.Y);
  const auto transform = testing::BoxAndScale();
  const auto before = Screen().Pixels;

  const HostColumns x = Columns({{0, 130}}), y = Columns({{-30, 40}});
  testing::InstallHostHooks();
  SetCurveColors("1", "14");
  SetMarkerTypes("1", "0");
  HoldOn();
  Plot(x, y);
  EXPECT_FALSE(Redrawable);
  EXPECT_EQ(XMin, 0);  // the limits are found all the same
  EXPECT_EQ(XMax, 130);
  EXPECT_EQ(testing::BoxAndScale(), transform);
  // Only the new line's pixels changed, all inside the old box.
  const auto& after = Screen().Pixels;
  const int w = Screen().Width;
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    const int px = int(i) % w, py = int(i) / w;
    EXPECT_EQ(after[i], 14);
    EXPECT_TRUE(px >= BoxLeft && px <= BoxRight && py >= BoxTop && py <= BoxBottom);
  }
  EXPECT_GT(changed, 100);
}

TEST_F(PlotTest, SubPlotCellsHoldTheirOwnPictures) {
  DemoData demo;
  for (int cell = 1; cell <= 4; ++cell) {
    SCOPED_TRACE(cell);
    ClearDevice();
    SubPlot(2, 2, Byte(cell));
    SetLabels("Cell " + std::to_string(cell), "X", "Y");
    Plot(demo.X, demo.Y);
    EXPECT_GE(BoxLeft, WinLeft);
    EXPECT_LE(BoxRight, WinRight);
    const int inside = CountSet(WinLeft, WinTop, WinRight, WinBottom);
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(CountSet(0, 0, GetMaxX(), GetMaxY()), inside);
  }
}

TEST_F(PlotTest, ManualLimitMeetingTheDataEndIsIllegalScaling) {
  // Manual XMin 119.7 is the data's maximum: Range meets Lo = Hi while
  // drawing, so the report comes in the status line.
  const auto r = RunEnding([] {
    DemoData demo;
    Axis(4.8 * 25 - 0.3, MissingValue, MissingValue, MissingValue);
    UseKeyScript("Enter");
    StatusLineOn = false;
    Plot(demo.X, demo.Y);
  });
  EXPECT_TRUE(r.Exited);
  EXPECT_EQ(r.ExitStatus, 0);
  EXPECT_FALSE(r.ReturnedNormally);
}

}  // namespace
}  // namespace lumaplot
