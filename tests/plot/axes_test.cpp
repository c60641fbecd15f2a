/*
 * Draws axes into an emulated EGA screen and compares the resulting box, scales and pixels with
 * values worked out by hand. A test sets the global limits and options, calls DrawAxes, then reads
 * the box and scale globals or a screen region turned into text. Expected label regions come from
 * drawing the same texts alone, which wipes the screen, so the real picture has to be read first.
 * The later tests call the pixel transformation and the segment clipping directly, without
 * drawing, and then check square plots, where DrawAxes also writes recomputed limits back.
 */
#include "lumaplot/plot/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "plot_test_support.h"
#include "support/case_names.h"

namespace lumaplot {
namespace {

using testing::AsciiRegion;
using testing::CountSet;

struct Text {
  int X, Y;
  std::string S;
};

// What a region shows when only the given texts are written (left, top).
std::string TextsOnly(int x1, int y1, int x2, int y2, const std::vector<Text>& texts) {
  // This erases whatever the test has drawn. A region of the real plot must be captured before the
  // call, and a test that needs the plot again has to call DrawAxes once more.
  ClearDevice();
  SetColor(AxisColor);
  // Justification is drawing state shared with DrawAxes, so it is set here to make X and Y mean
  // the left top corner of each text.
  SetTextJustify(LeftText, TopText);
  for (const auto& t : texts) OutTextXY(t.X, t.Y, t.S);
  return AsciiRegion(x1, y1, x2, y2);
}

// EGA: the plot window is 0..639 x 0..337.
class AxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphMode();
    ClearDevice();
  }
  // These globals are the input of DrawAxes. In square mode they are also its output, so a test
  // that draws twice should set them again.
  static void Limits(Real x1, Real x2, Real y1, Real y2) {
    XMin = x1, XMax = x2, YMin = y1, YMax = y2;
  }
};

TEST_F(AxesTest, DefaultLayoutOfAnAxisFrom0_3To7_3) {
  // The limits widen to whole ticks: X becomes 0..8 in steps of 1, Y becomes -1..1 in steps of
  // 0.5. The box is then 627 - 48 = 579 pixels wide and 317 - 16 = 301 high, which gives the
  // scales below.
  Limits(0.3, 7.3, -0.87, 0.93);
  DrawAxes();
  EXPECT_EQ(BoxTop, WinTop + 16);
  EXPECT_EQ(BoxBottom, WinBottom - 20);
  EXPECT_EQ(BoxLeft, 48);    // "-0.5": 4 characters + 2
  EXPECT_EQ(BoxRight, 627);  // half of "8" + 1 character
  EXPECT_DOUBLE_EQ(XScale, 579.0 / 8);
  EXPECT_DOUBLE_EQ(YScale, 301.0 / 2);
  EXPECT_DOUBLE_EQ(XLeft, 0);
  EXPECT_DOUBLE_EQ(YTop, 1);
  // Pixels count from the left top corner of the box, not of the screen, and Y grows downwards: (1
  // - (-1)) * 150.5 = 301.
  EXPECT_EQ(XToPixel(8), 579);
  EXPECT_EQ(YToPixel(-1), 301);
}

TEST_F(AxesTest, TicksGridAndLabelsStandAtTheirPixels) {
  Limits(0.3, 7.3, -0.87, 0.93);
  DrawAxes();
  // X ticks K = 0..8 from the right: 627 - round(K * 72.375).
  const int xTicks[] = {627, 555, 482, 410, 337, 265, 193, 120, 48};
  // Halves round away from zero before the subtraction: K = 4 gives 289.5, rounded to 290, so the
  // tick stands at 627 - 290 = 337.
  for (int k = 0; k <= 8; ++k) {
    SCOPED_TRACE(k);
    // A tick is five pixels long and includes the bottom line of the box, row 317.
    EXPECT_EQ(AsciiRegion(xTicks[k], 313, xTicks[k], 317), "#\n#\n#\n#\n#\n");
    // Inside the box the grid line is dotted: every second pixel (the Y grid
    // lines cross it at three rows).
    if (k != 0 && k != 8) {
      // Rows 20 to 311 are 292 pixels, half of them 146. The tolerance of 4 covers the three rows
      // where a crossing Y grid line may fill a gap.
      EXPECT_NEAR(CountSet(xTicks[k], 20, xTicks[k], 311), 146, 4);
    }
  }
  // Y ticks from the top: 16 + round(K * 75.25).
  const int yTicks[] = {16, 91, 167, 242, 317};
  // The first and last ticks coincide with the top and bottom edges of the box, where the edge
  // line would hide the tick's end, so they are left out.
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    // The five set pixels are the tick. The blank sixth one shows that the tick ends there and the
    // dotted grid takes over.
    EXPECT_EQ(AsciiRegion(48, yTicks[k], 53, yTicks[k]), "#####.\n");
  }
  // Below the box: only the X labels; left of it: only the Y labels.
  const std::string below = AsciiRegion(0, 321, 639, 337);
  // Both regions are read before the first TextsOnly call, which clears the screen.
  const std::string left = AsciiRegion(0, 0, 47, 324);
  std::vector<Text> xLabels;
  const char* xs[] = {"8", "7", "6", "5", "4", "3", "2", "1", "0"};
  // A one-character label is 8 pixels wide, so starting 4 to the left centres it on its tick. Row
  // 325 is 8 below the box.
  for (int k = 0; k <= 8; ++k) xLabels.push_back({xTicks[k] - 4, 325, xs[k]});
  EXPECT_EQ(below, TextsOnly(0, 321, 639, 337, xLabels));
  std::vector<Text> yLabels;
  const char* ys[] = {"1", "0.5", "0", "-0.5", "-1"};
  // Labels end 8 pixels left of the box and are centred on the tick's row. "-0.5" is 32 wide and
  // starts at 48 - 8 - 32 = 8, while "1" starts at 32.
  for (int k = 0; k <= 4; ++k)
    yLabels.push_back({48 - 8 - 8 * int(std::string(ys[k]).size()), yTicks[k] - 4, ys[k]});
  EXPECT_EQ(left, TextsOnly(0, 0, 47, 324, yLabels));
}

TEST_F(AxesTest, GridOffLeavesOnlyTicks) {
  Limits(0.3, 7.3, -0.87, 0.93);
  GridOn = false;
  DrawAxes();
  // The region leaves out the box lines and the five-pixel ticks at the left and bottom, so any
  // pixel counted here would belong to the grid.
  EXPECT_EQ(CountSet(BoxLeft + 5, BoxTop + 1, BoxRight - 1, BoxBottom - 5), 0);
  ClearDevice();
  GridOn = true;
  DrawAxes();
  // Seven vertical grid lines with every second of 296 rows set already give about 1036 pixels,
  // before the horizontal lines are counted.
  EXPECT_GT(CountSet(BoxLeft + 5, BoxTop + 1, BoxRight - 1, BoxBottom - 5), 1000);
}

TEST_F(AxesTest, FactorMarkUnderTheBoxCornerReplacesTheLastLabel) {
  // A largest value of 7300 brings in the factor 10^3, so the axis is labelled 0 to 8 and the mark
  // takes the place of "8".
  Limits(0, 7300, -0.87, 0.93);
  DrawAxes();
  EXPECT_EQ(BoxRight, 639 - 16);  // width of the exponent "3" + 1 character
  const std::string corner = AsciiRegion(590, 318, 639, 337);
  // "x10 " is 32 pixels wide and starts 16 left of the corner, which centres it there. The
  // exponent stands 8 rows higher.
  EXPECT_EQ(corner, TextsOnly(590, 318, 639, 337, {{623 - 16, 325, "x10 "}, {627, 317, "3"}}));
  // The other labels are the tick values divided by the factor.
  ClearDevice();
  DrawAxes();
  // The box is 623 - 48 = 575 wide, so one step is 71.875 pixels, rounded to 72. The tick for 7000
  // stands at 551 and is labelled "7".
  const int px7 = 623 - int(std::lround(575.0 / 8));
  EXPECT_EQ(AsciiRegion(px7 - 8, 325, px7 + 8, 332),
            TextsOnly(px7 - 8, 325, px7 + 8, 332, {{px7 - 4, 325, "7"}}));
}

TEST_F(AxesTest, LastTickOffTheEndLiesTailPixelsInside) {
  Limits(0.3, 7.3, -0.87, 0.93);
  // With this off, the axis ends at the limit 7.3 itself instead of the next tick. The lower end
  // still moves out to the tick at 0, as the last check shows.
  XMaxOnTick = false;
  DrawAxes();
  EXPECT_EQ(BoxRight, 627);  // half of "7" + 1 character
  EXPECT_DOUBLE_EQ(XScale, 579 / 7.3);
  // The part beyond the last tick, 7, is 0.3 units long. At 579 / 7.3 = 79.3 pixels per unit that
  // is 24 pixels, so the tick stands at 603.
  const int tail = int(std::lround(0.3 * XScale));
  EXPECT_EQ(AsciiRegion(BoxRight - tail, 313, BoxRight - tail, 313), "#\n");
  EXPECT_EQ(XToPixel(7.3), BoxRight - BoxLeft);
  EXPECT_EQ(XToPixel(0), 0);
}

TEST_F(AxesTest, HorizontalYLabelStandsAboveTheAxis) {
  Limits(0.3, 7.3, -0.87, 0.93);
  VerticalYLabel = false;
  YLabel = "Label Y";
  DrawAxes();
  // Here the label, not the tick texts, decides the margin: seven characters and 16 pixels of
  // space make 72.
  EXPECT_EQ(BoxLeft, 7 * 8 + 16);
  // The top tick label "1" gives way to the label; the others stay.
  const std::string left = AsciiRegion(0, 0, BoxLeft - 1, 100);
  // The label starts at 8 and ends 8 pixels before the box. The region stops at row 100, above the
  // label "0", so "0.5" is the one tick text expected.
  EXPECT_EQ(left,
            TextsOnly(0, 0, BoxLeft - 1, 100, {{8, 12, "Label Y"}, {BoxLeft - 8 - 24, 87, "0.5"}}));
}

TEST_F(AxesTest, VerticalYLabelAndXLabelAndTitleMargins) {
  Limits(0.3, 7.3, -0.87, 0.93);
  SetLabels("Title", "Label X", "Label Y");
  DrawAxes();
  EXPECT_EQ(BoxTop, 16 + 4);
  EXPECT_EQ(BoxBottom, 337 - 20 - 16);
  EXPECT_EQ(BoxLeft, 48 + 16);
  std::vector<Text> column;
  const std::string label = "Label Y";
  // The seven letters are 56 pixels high and centred on row 168, the middle of the plot window.
  // The middle of the box would be near row 160.
  for (int i = 0; i < 7; ++i) column.push_back({8, 168 - 28 + 8 * i, label.substr(i, 1)});
  // Column 20 is short of the tick labels: the widest, "-0.5", starts at 64 - 8 - 32 = 24.
  const std::string left = AsciiRegion(0, 0, 20, 337);
  EXPECT_EQ(left, TextsOnly(0, 0, 20, 337, column));
  ClearDevice();
  DrawAxes();
  const std::string below = AsciiRegion(200, 325, 440, 337);
  // The label is centred on column 319, the middle of the window, not of the box. The region
  // starts at row 325 because the tick labels occupy the rows from 309 to 316.
  EXPECT_EQ(below, TextsOnly(200, 325, 440, 337, {{319 - 28, BoxBottom + 24, "Label X"}}));
}

TEST_F(AxesTest, YFactorMarkAboveTheAxis) {
  Limits(0.3, 7.3, 0, 0.00073);
  DrawAxes();
  EXPECT_EQ(BoxLeft, 3 * 8 + 16);  // room for "x10"
  // The region ends at BoxTop + 3, the last row of " x10", which starts at BoxTop - 4. The
  // exponent is raised 5 rows above it.
  const std::string corner = AsciiRegion(0, 0, BoxLeft - 1, BoxTop + 3);
  EXPECT_EQ(corner,
            TextsOnly(0, 0, BoxLeft - 1, BoxTop + 3,
                      {{BoxLeft - 8, BoxTop - 9, "-4"}, {BoxLeft - 8 - 32, BoxTop - 4, " x10"}}));
}

TEST_F(AxesTest, GivenMarginsOverrideTheAutomaticOnes) {
  Limits(0.3, 7.3, -0.87, 0.93);
  // Margins are given in characters of 8 pixels and measured from the window edges: 3 gives 24
  // rows at the top, 10 gives 80 columns at the left.
  TopMargin = 3, BottomMargin = 4, LeftMargin = 10, RightMargin = 5;
  DrawAxes();
  EXPECT_EQ(BoxTop, 24);
  EXPECT_EQ(BoxBottom, 337 - 32);
  EXPECT_EQ(BoxLeft, 80);
  EXPECT_EQ(BoxRight, 639 - 40);
}

TEST_F(AxesTest, HoldPlotDrawsNothingAndKeepsTheTransformation) {
  Limits(0.3, 7.3, -0.87, 0.93);
  DrawAxes();
  const auto before = testing::BoxAndScale();
  // The screen is cleared between the two calls, so any pixel found afterwards would come from the
  // held one.
  ClearDevice();
  HoldPlot = true;
  // The new limits differ widely from the old ones, so a recomputed scale could not match the
  // saved one by chance.
  Limits(100, 200, 100, 200);
  DrawAxes();
  EXPECT_EQ(CountSet(0, 0, GetMaxX(), GetMaxY()), 0);
  EXPECT_EQ(testing::BoxAndScale(), before);
}

TEST_F(AxesTest, EverythingStaysInsideASubPlotCell) {
  SubPlot(2, 2, 4);  // 320..639 x 169..337
  SetLabels("Cell four", "Label X", "Label Y");
  // These ranges call for a factor mark on both axes. Together with the title and labels they fill
  // all four margins, where drawing could spill over.
  Limits(0, 7300, 0, 0.00073);
  ClearPlotWindow();
  DrawAxes();
  const int inside = CountSet(320, 169, 639, 337);
  EXPECT_GT(inside, 0);
  // The second count covers the whole screen, including rows 338 to 349 below the plot window.
  // Equal counts mean that no pixel lies outside the cell.
  EXPECT_EQ(CountSet(0, 0, 639, 349), inside);
}

TEST_F(AxesTest, AVerticalYLabelTallerThanItsCellStartsAtTheCellsTop) {
  SubPlot(2, 2, 3);                                                   // 0..319 x 169..337
  const std::string label = "A vertical label longer than the cell";  // 37 rows of 8
  SetLabels("", "", label);
  Limits(0.3, 7.3, -0.87, 0.93);
  DrawAxes();
  // Centring 296 pixels on the cell's middle row, 253, would start the label at row 105, well
  // inside the cell above. The start is therefore held at WinTop.
  EXPECT_EQ(CountSet(0, 0, 639, WinTop - 1), 0) << "drawn in the cell above";
  std::vector<Text> column;
  // The whole label can be listed, because letters from index 22 on start at row 345 or lower,
  // outside the region compared below.
  for (std::size_t i = 0; i < label.size(); ++i)
    column.push_back({8, WinTop + 8 * static_cast<int>(i), label.substr(i, 1)});
  const std::string left = AsciiRegion(0, WinTop, 20, WinBottom);
  EXPECT_EQ(left, TextsOnly(0, WinTop, 20, WinBottom, column));
}

TEST(PixelTransform, RoundsHalfAwayFromZeroAndClampsTo16Bits) {
  // The transformation reads just these globals, so no graphics mode is needed. With unit scales X
  // is the value itself and Y its negative.
  XLeft = 0, XScale = 1, YTop = 0, YScale = 1;
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real inf = std::numeric_limits<Real>::infinity();
  struct Case {
    Real V;
    int X, Y;
  };
  const Case cases[] = {
      {2.5, 3, -3},          {-2.5, -3, 3},          {2.4999, 2, -2},
      {0.5, 1, -1},          {-0.5, -1, 1},          {32766.6, 32767, -32767},
      {1e10, 32767, -32768}, {-1e10, -32768, 32767}, {inf, 32767, -32768},
      {-inf, -32768, 32767}, {nan, -32768, -32768},
  };
  // The 16-bit range is not symmetric: 1e10 gives 32767 for X but -32768 for Y. Not-a-number gives
  // -32768 on both axes, so sign reversal does not apply to it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.V);
    EXPECT_EQ(XToPixel(c.V), c.X);
    EXPECT_EQ(YToPixel(c.V), c.Y);
  }
  XLeft = 10, XScale = 4, YTop = 5, YScale = 2;
  EXPECT_EQ(XToPixel(10.125), 1);  // 0.5 rounds up
  EXPECT_EQ(YToPixel(5.25), -1);   // -0.5 rounds down
}

// Segments cut to the 16-bit pixel range: grouped by situation, each checked
// for what must hold (an end inside is kept exactly, a cut end lies on the
// range's edge and on the original line).
TEST(ClipToPixelRange, KeepsEndsInsideAndCutsTheRestOnTheLine) {
  constexpr Real Lo = PixelRangeLow, Hi = PixelRangeHigh;
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    const char* Name;
    PixelPosition A, B;
    bool Visible;
  };
  // "past a corner" has both ends outside on different sides, so comparing sides alone cannot
  // reject it. Along that line X + Y is 70000, while the corner reaches only 65534, so the segment
  // misses the range.
  const Case cases[] = {
      {"inside", {0.25, -7.5}, {640.7, 349.2}, true},
      {"on the edges", {Lo, Hi}, {Hi, Lo}, true},
      {"a point inside", {3.5, 3.5}, {3.5, 3.5}, true},
      {"out to the right", {50, 50}, {1e6, 5e5}, true},
      {"in from below", {-2e7, 9e7}, {10, 20}, true},
      {"across, both ends far", {-1e9, -5e8}, {1e9, 5e8 + 7}, true},
      {"steep, far both ways", {100.5, -1e12}, {99.5, 1e12}, true},
      {"to an infinity", {10, 10}, {inf, 10}, true},
      {"to a far corner", {0, 0}, {1e308, -1e308}, true},
      {"beyond one side", {40000, -5}, {1e6, 7}, false},
      {"past a corner", {30000, 40000}, {40000, 30000}, false},
      {"a point outside", {1e5, 0}, {1e5, 0}, false},
      {"parallel, outside", {-40000, 1}, {-40000, 9}, false},
      {"not a number", {0, 0}, {nan, 5}, false},
  };
  // Comparisons with not-a-number are false, so such a point counts as outside.
  const auto inside = [&](PixelPosition p) {
    return p.X >= Lo && p.X <= Hi && p.Y >= Lo && p.Y <= Hi;
  };
  const auto onEdge = [&](PixelPosition p) {
    return p.X == Lo || p.X == Hi || p.Y == Lo || p.Y == Hi;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // ClipToPixelRange moves its arguments in place, so it gets copies and the case keeps the
    // original ends for comparison.
    PixelPosition a = c.A, b = c.B;
    ASSERT_EQ(ClipToPixelRange(a, b), c.Visible);
    // After a rejected segment the contents of a and b are not examined. Callers should go by the
    // returned flag.
    if (!c.Visible) continue;
    EXPECT_TRUE(inside(a) && inside(b));
    for (const auto& [was, now] : {std::pair{c.A, a}, std::pair{c.B, b}}) {
      if (inside(was)) {
        EXPECT_EQ(now, was);  // bit for bit: its pixel stays
      } else {
        EXPECT_TRUE(onEdge(now));
      }
    }
    // On the original line: the cross product of (b - a) with the original
    // direction vanishes, relative to the lengths (finite directions only).
    const Real dx = c.B.X / 2 - c.A.X / 2, dy = c.B.Y / 2 - c.A.Y / 2;
    // An infinite end has no usable direction and a single point has none at all, so both skip the
    // line check.
    if (std::isfinite(dx) && std::isfinite(dy) && (dx != 0 || dy != 0)) {
      const Real scale = std::hypot(dx, dy), ux = dx / scale, uy = dy / scale;
      for (const PixelPosition& p : {a, b}) {
        const Real ex = p.X - c.A.X, ey = p.Y - c.A.Y;
        // The left side is the distance of the point from the original line. The permitted error
        // grows with the distance from A, and the added 1 keeps it above zero when the point is A
        // itself.
        EXPECT_LE(std::fabs(ex * uy - ey * ux), 1e-9 * (1 + std::hypot(ex, ey)));
      }
    }
  }
  // An infinite end keeps the direction of its sign.
  PixelPosition a{10, 10}, b{inf, 10};
  // This case was skipped by the line check above, so its result is given outright: X stops at the
  // edge and Y stays exactly 10.
  ASSERT_TRUE(ClipToPixelRange(a, b));
  EXPECT_EQ(b, (PixelPosition{Hi, 10}));
}

// [SECTION] Square plots

struct SquareCase {
  // AdjustX other than 0 means the X limits are recomputed to fit, otherwise the Y limits. KeepMin
  // chooses which end of that axis stays fixed.
  int AdjustX, KeepMin;
};

// AxesTest is already a GoogleTest fixture, so only the parameter interface is added. Deriving
// from TestWithParam as well would bring in a second Test base.
class SquareTest : public AxesTest, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(SquareTest, OneUnitHasTheSameLengthOnBothAxesAndTheKeptEndStays) {
  const auto [adjustX, keepMin] = GetParam();
  Limits(0, 8, 0, 1);  // X fills the box; Y is recomputed (or the reverse)
  AspectRatio = 1;
  SquareOn(Byte(adjustX), Byte(keepMin));
  // The roles are swapped for this half: Y now spans 8 units and sets the scale, while X spans 2
  // and is recomputed.
  if (adjustX != 0) Limits(0, 2, 0, 8);
  DrawAxes();
  const Real height = BoxBottom - BoxTop, width = BoxRight - BoxLeft;
  EXPECT_NEAR(XScale, YScale, 1e-12);
  if (adjustX == 0) {
    if (keepMin != 0) {
      // YTop is the value at the top edge, and height / YScale is the number of units the box
      // shows, so the difference is the value at the bottom edge.
      EXPECT_NEAR(YTop - height / YScale, 0, 1e-9);  // bottom edge at YMin
      // DrawAxes stores the recomputed limit back in the global. The kept end is 0, so the new
      // maximum equals the number of units shown.
      EXPECT_NEAR(YMax, height / YScale, 1e-9);
    } else {
      EXPECT_NEAR(YTop, 1, 1e-9);  // top edge at YMax's tick
      EXPECT_NEAR(YMin, 1 - height / YScale, 1e-9);
    }
    EXPECT_NEAR(XScale, width / 8, 1e-12);
  } else {
    if (keepMin != 0) {
      EXPECT_NEAR(XLeft, 0, 1e-9);
      EXPECT_NEAR(XMax, width / XScale, 1e-9);
    } else {
      EXPECT_NEAR(XLeft + width / XScale, 2, 1e-9);  // right edge at XMax's tick
      EXPECT_NEAR(XMin, 2 - width / XScale, 1e-9);
    }
    // The axis that is not adjusted keeps its full range of 8 units over the box, so its scale
    // follows from the box size alone.
    EXPECT_NEAR(YScale, height / 8, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(AllFourCases, SquareTest,
                         ::testing::Values(SquareCase{0, 1}, SquareCase{0, 0}, SquareCase{1, 1},
                                           SquareCase{1, 0}),
                         testing::NamedBy([](const SquareCase& c) {
                           // The two flags give four distinct names, for example AdjustYKeepMin
                           // for {0, 1}. GoogleTest rejects duplicate names within a suite.
                           return std::string(c.AdjustX ? "AdjustX" : "AdjustY") +
                                  (c.KeepMin ? "KeepMin" : "KeepMax");
                         }));

TEST_F(AxesTest, AutomaticAspectFollowsTheAdapterPixelShape) {
  Limits(0, 8, 0, 1);
  SquareOn(0, 1);
  DrawAxes();
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  // AspectRatio is left unset here, so the adapter's pixel shape decides. Where xasp is less than
  // yasp pixels are taller than wide, and a unit needs fewer of them vertically to look equally
  // long.
  EXPECT_NEAR(YScale, XScale * xasp / yasp, 1e-9);
}

}  // namespace
}  // namespace lumaplot
