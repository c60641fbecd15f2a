// The bar chart on the screen: bars on the zero line for positive, negative
// and mixed data, the grouping with BarGap, thin bars, labels, the factor mark,
// cells, replots and the fatal errors.
#include "lumaplot/charts/bar_chart.h"

#include <gtest/gtest.h>

#include <limits>

#include "chart_test_support.h"
#include "lumaplot/charts/bar_layout.h"
#include "lumaplot/plot/axes.h"

namespace lumaplot {
namespace {

using charttest::Pixel;
using charttest::Rows;
using charttest::Table;
using charttest::TextShown;

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

// Margins chosen so that the box is 551 = 29 x 19 pixels wide: 3 series x 5
// categories with BarGap 1 make bars of exactly 29 pixels.
class BarChartTest : public charttest::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    LeftMargin = 5;
    RightMargin = 6;
    BarGap = 1.0;
  }
  static constexpr int U = 29;
  // Screen column of the middle of bar (series j, category i) of a chart of
  // `series` x `categories` bars just drawn.
  static int Middle(int j, int i, int series = 3, int categories = 5) {
    const Real unit = charts::BarUnit(BoxRight - BoxLeft, series, categories, BarGap);
    const Real pitch = charts::GroupPitch(unit, series, BarGap);
    return BoxLeft + charts::BarLeft(unit, pitch, j, i) + static_cast<int>(unit) / 2;
  }
};

Table FiveByThree(Real sign) {
  Table t = Rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}});
  for (auto& c : t.Cols)
    for (Real& v : c) v *= sign;
  return t;
}

TEST_F(BarChartTest, GroupsOfThreeBarsOneBarWidthApartFillTheBox) {
  Table t = FiveByThree(+1);
  BarChart(t);
  ASSERT_EQ(BoxRight - BoxLeft, 19 * U);
  // Just above the zero line every slot shows its series colour or is a gap.
  const int y = BoxBottom - 1;
  for (int rel = 0; rel < 19 * U; ++rel) {
    const int slot = rel / U;
    const int expected = slot % 4 == 3 ? 0 : slot % 4 + 1;
    ASSERT_EQ(Pixel(BoxLeft + rel, y), expected) << "column " << rel;
  }
}

TEST_F(BarChartTest, PositiveBarsRiseFromTheBottomTickThatReads0) {
  Table t = FiveByThree(+1);
  BarChart(t);
  EXPECT_EQ(YMin, 0);  // widened to take in zero, and kept
  EXPECT_TRUE(TextShown(BoxLeft - CharWidth - TextWidth("0"), BoxBottom - CharHeight / 2, LeftText,
                        "0", AxisColor));
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE(::testing::Message() << "series " << j << " category " << i);
      const int top = BoxTop + YToPixel(t.Cols[j - 1][i - 1]);
      EXPECT_EQ(Pixel(Middle(j, i), top), j);
      EXPECT_EQ(Pixel(Middle(j, i), BoxBottom), j);
      EXPECT_NE(Pixel(Middle(j, i), top - 1), j);
    }
  }
}

TEST_F(BarChartTest, NegativeBarsHangFromTheTopTick) {
  Table t = FiveByThree(-1);
  BarChart(t);
  charttest::KeepPicture("bars_negative");
  EXPECT_EQ(YMax, 0);
  EXPECT_EQ(YToPixel(0), 0);
  EXPECT_TRUE(TextShown(BoxLeft - CharWidth - TextWidth("0"), BoxTop - CharHeight / 2, LeftText,
                        "0", AxisColor));
  for (int i = 1; i <= 5; ++i) {
    const int bottom = BoxTop + YToPixel(t.Cols[1][i - 1]);
    EXPECT_EQ(Pixel(Middle(2, i), BoxTop), 2);
    EXPECT_EQ(Pixel(Middle(2, i), bottom), 2);
    EXPECT_NE(Pixel(Middle(2, i), bottom + 1), 2);
  }
}

TEST_F(BarChartTest, MixedBarsMeetAtTheTickLabelled0InsideTheBox) {
  Table t = Rows({{-4, 9, 1}, {6, -2, -7}, {3, 3, 8}, {-1, 5, 2}, {7, -6, 4}});
  BarChart(t);
  charttest::KeepPicture("bars_mixed");
  // Ticks -10..10 step 5: the label "0" stands at the row where the bars meet.
  const int zero = BoxTop + YToPixel(0);
  ASSERT_GT(zero, BoxTop);
  ASSERT_LT(zero, BoxBottom);
  EXPECT_TRUE(TextShown(BoxLeft - CharWidth - TextWidth("0"), zero - CharHeight / 2, LeftText, "0",
                        AxisColor));
  EXPECT_EQ(Pixel(Middle(1, 1), zero), 1);  // -4 hangs from zero
  EXPECT_EQ(Pixel(Middle(1, 1), zero - 1), 0);
  EXPECT_EQ(Pixel(Middle(2, 1), zero), 2);  // 9 rises from it
  EXPECT_EQ(Pixel(Middle(2, 1), zero + 1), 0);
  EXPECT_EQ(Pixel(Middle(3, 2), BoxTop + YToPixel(-7)), 3);
}

TEST_F(BarChartTest, ThinBarsAreThreePixelLinesInTheMiddleOfTheirSlots) {
  ThickBars = false;
  SetFillPatterns("1..100", "8");  // not used by thin bars
  Table t = FiveByThree(+1);
  BarChart(t);
  const int y = BoxBottom - 1;
  const int offset = charts::ThinBarOffset(U);
  EXPECT_EQ(Pixel(BoxLeft, y), AxisColor);  // the box edge, not covered by a bar
  for (int rel = 1; rel < 19 * U; ++rel) {
    const int slot = rel / U, inSlot = rel % U;
    const bool line = slot % 4 != 3 && inSlot >= offset - 1 && inSlot <= offset + 1;
    ASSERT_EQ(Pixel(BoxLeft + rel, y), line ? slot % 4 + 1 : 0) << "column " << rel;
  }
}

std::string Branch(std::int32_t n) { return n == 3 ? "" : "B" + std::to_string(n); }

TEST_F(BarChartTest, CategoryLabelsAreCentredUnderTheirGroups) {
  GetLabel = Branch;
  SetLabels("", "Branches", "%");
  Table t = FiveByThree(+1);
  BarChart(t);
  EXPECT_EQ(BoxBottom, WinBottom - (2 + 2) * CharHeight - CharHeight / 2);
  for (int i : {1, 2, 4, 5}) {
    const int x = BoxLeft + (i - 1) * 4 * U + 44;  // 1.5 bars of 29 pixels, 43.5 rounded up
    EXPECT_TRUE(TextShown(x, BoxBottom + CharHeight, CenterText, Branch(i), AxisColor)) << i;
  }
  EXPECT_TRUE(TextShown((WinRight - WinLeft) / 2 + WinLeft, WinBottom - 2 * CharWidth, CenterText,
                        "Branches", AxisColor));
  EXPECT_TRUE(TextShown(WinLeft + CharWidth, (WinBottom - WinTop) / 2 + WinTop - CharHeight / 2,
                        LeftText, "%", AxisColor));
}

TEST_F(BarChartTest, TensOfThousandsGetTheFactorMarkAndLoseTheTopLabel) {
  LeftMargin = AutomaticSetting;  // room for "Profit x10"
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    VerticalYLabel = vertical;
    SetLabels("", "", "Profit");
    Table t = Rows({{10000, 25000, 30000}});
    BarChart(t);
    charttest::KeepPicture(vertical ? "bars_factor" : "bars_factor_horizontal_label");
    const std::string mark = vertical ? " x10" : "Profit x10";
    EXPECT_TRUE(TextShown(BoxLeft - CharWidth - TextWidth(mark), BoxTop - CharHeight / 2, LeftText,
                          mark, AxisColor));
    EXPECT_TRUE(TextShown(BoxLeft - CharWidth, BoxTop - CharHeight - 1, LeftText, "3", AxisColor));
    EXPECT_FALSE(TextShown(BoxLeft - CharWidth - TextWidth("30"), BoxTop - CharHeight / 2, LeftText,
                           "30", AxisColor));
    const int second = BoxTop + YToPixel(25000);
    EXPECT_TRUE(TextShown(BoxLeft - CharWidth - TextWidth("25"), second - CharHeight / 2, LeftText,
                          "25", AxisColor));
  }
}

TEST_F(BarChartTest, MissingValuesAreDrawnToTheBoxTopAndNaNIsLeftOut) {
  Table t = Rows({{5, MissingValue, 8}, {NaN, Inf, 2}});
  BarChart(t);
  EXPECT_EQ(YMax, 8);                               // neither 32767 nor infinity widened the axis
  EXPECT_EQ(Pixel(Middle(2, 1, 3, 2), BoxTop), 2);  // 32767, cut at the box top
  EXPECT_NE(Pixel(Middle(2, 1, 3, 2), BoxTop - 1), 2);
  EXPECT_EQ(Pixel(Middle(2, 2, 3, 2), BoxTop), 2);  // infinity too
  for (int y = BoxTop + 1; y < BoxBottom; ++y)
    ASSERT_NE(Pixel(Middle(1, 2, 3, 2), y), 1) << y;  // NaN
  EXPECT_EQ(Pixel(Middle(3, 2, 3, 2), BoxBottom - 1), 3);
}

TEST_F(BarChartTest, ReplotReadsTheDataAgainButKeepsTheLimits) {
  Table t = FiveByThree(+1);
  BarChart(t);
  const Real lo = YMin, hi = YMax;
  t.Cols[0][0] = 100;
  DrawBarChart();
  EXPECT_EQ(YMin, lo);
  EXPECT_EQ(YMax, hi);
  EXPECT_EQ(Pixel(Middle(1, 1), BoxTop), 1);  // now cut at the box top
}

TEST_F(BarChartTest, DrawsInsideItsSubPlotCellOnly) {
  SubPlot(2, 2, 4);
  LeftMargin = RightMargin = AutomaticSetting;
  SetLabels("Bars", "X", "Y");
  Table t = FiveByThree(-1);
  BarChart(t);
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (x < WinLeft || y < WinTop || y > WinBottom) {
        ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
      }
}

TEST_F(BarChartTest, ACellTooLowForItsMarginsKeepsOnlyItsFrame) {
  SubPlot(10, 1, 2);  // 33 rows: the title and X label margins take 56
  LeftMargin = RightMargin = AutomaticSetting;
  SetLabels("Low", "X", "");
  Table t = FiveByThree(+1);
  BarChart(t);
  ASSERT_LT(BoxBottom, BoxTop);
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (y < WinTop || y > WinBottom) {
        ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
      }
}

// [SECTION] Errors

TEST(BarChartErrors, ColumnsOfDifferentLengthAreError23BeforeAnythingIsDrawn) {
  static Table t{{{1, 2, 3}, {4, 5, 6}, {7, 8}}};
  const auto run = charttest::RunToTheEnd([] {
    charttest::UseTableHooks();
    BarChart(t);
  });
  EXPECT_EQ(run.Result.ExitStatus, 0);
  EXPECT_FALSE(run.Result.ReturnedNormally);
  EXPECT_EQ(run.Result.Stdout,
            charttest::TextScreenError(
                "* Fatal error * 23 * BarChart * Different number of elements in columns"));
}

TEST(BarChartErrors, AllValuesEqualIsError6FromFindLimits) {
  static Table t{{{4, 4}, {4, 4}}};
  const auto run = charttest::RunToTheEnd([] {
    charttest::UseTableHooks();
    BarChart(t);
  });
  EXPECT_EQ(run.Result.ExitStatus, 0);
  EXPECT_EQ(run.Result.Stdout,
            charttest::TextScreenError("* Fatal error * 6 * FindLimits * Max = Min"));
}

TEST(BarChartErrors, NoUsableTickStepIsError33FromRange) {
  static Table t{{{1, 2}, {3, 4}}};
  const auto expected =
      charttest::ErrorStatusRows("* Fatal error * 33 * Range * Illegal scaling parameters");
  const auto run = charttest::RunToTheEnd([] {
    charttest::UseTableHooks();
    StatusLineOn = false;
    YIntervals = 0;
    BarChart(t);
  });
  EXPECT_EQ(run.Result.ExitStatus, 0);
  EXPECT_FALSE(run.Result.ReturnedNormally);
  EXPECT_EQ(charttest::StatusRowsOf(run), expected);
}

TEST(BarChartErrors, BarsNarrowerThanThreePixelsAreError18AfterTheWindowIsCleared) {
  static Table t{{std::vector<Real>(100, 1.0), std::vector<Real>(100, 2.0)}};
  const auto expected = charttest::ErrorStatusRows("* Fatal error * 18 * BarChart * Too many bars");
  const auto run = charttest::RunToTheEnd([] {
    charttest::UseTableHooks();
    StatusLineOn = false;
    SetFillPatterns("1..100", "1");
    InitGraphMode();
    SetFillStyle(SolidFill, 5);
    Bar(0, 0, GetMaxX(), PlotBottom);  // an earlier picture, cleared by the chart
    SubPlot(1, 2, 1);
    SetLabels("Too many", "", "");
    BarChart(t);
  });
  EXPECT_EQ(run.Result.ExitStatus, 0);
  EXPECT_FALSE(run.Result.ReturnedNormally);
  ASSERT_FALSE(run.Rows.empty());
  EXPECT_EQ(charttest::StatusRowsOf(run), expected);
  // The cell is cleared and framed, with its title; no axis box and no bar.
  int title = 0;
  for (int y = 1; y < 8; ++y)
    for (int x = 0; x < 320; ++x) title += run.At(x, y) == 15;
  EXPECT_GT(title, 20);
  for (int y = 20; y < 330; ++y)
    for (int x = 1; x < 319; ++x) ASSERT_EQ(run.At(x, y), 0) << x << "," << y;
  EXPECT_EQ(run.At(400, 100), 5);  // the other cell is untouched
}

}  // namespace
}  // namespace lumaplot
