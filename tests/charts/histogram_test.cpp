// The histogram: counting through Hist, touching bars in the fill and outline
// colours, empty classes, replots from the stored counts, and the errors.
#include "lumaplot/charts/histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart_test_support.h"
#include "lumaplot/charts/chart_math.h"
#include "lumaplot/plot/axes.h"

namespace lumaplot {
namespace {

using charttest::Pixel;
using charttest::Table;

using HistogramTest = charttest::ChartTest;

// Class c's columns on the screen, as the drawing places them.
struct ClassColumns {
  // Both columns belong to the bar, so a bar is X2 - X1 + 1 pixels wide.
  int X1, X2;
};
// Reads the current XMin, XMax and BoxLeft, so call it only after Hist has set them. A class's
// right edge and the next one's left edge go through the same Nearest call, so neighbours touch
// without gap or overlap, whatever the rounding.
ClassColumns ColumnsOf(int c, int classes) {
  const int x0 = XToPixel(XMin);
  // The cast keeps the fraction of a pixel; an integer width would lose more with each class and
  // leave the last bar short of XMax.
  const Real width = static_cast<Real>(XToPixel(XMax) - x0) / classes;
  return {BoxLeft + x0 + charts::Nearest((c - 1) * width),
          BoxLeft + x0 + charts::Nearest(c * width) - 1};
}

TEST_F(HistogramTest, CountsTheColumnAndSetsTheLimits) {
  // Column 1 differs in length and values, so counting the wrong column shows at once. Over 0..16
  // each of the 16 classes is 1 wide: 0 and 1 fall in class 1, 1.0001 in class 2.
  Table t{{{9, 9}, {0, 1, 1.0001, 16, MissingValue, 8, 8, 3, 16, 8}}};
  Hist(t, 2);
  EXPECT_EQ(ChartColumn, 2);
  EXPECT_EQ(PlotY, &t);
  EXPECT_EQ(XMin, 0);
  EXPECT_EQ(XMax, 16);  // the missing value did not widen the range
  EXPECT_EQ(YMin, 0);
  EXPECT_EQ(YMax, 3);
  EXPECT_EQ(ClassCounts[1], 2);
  EXPECT_EQ(ClassCounts[2], 1);
  EXPECT_EQ(ClassCounts[3], 1);
  EXPECT_EQ(ClassCounts[8], 3);
  EXPECT_EQ(ClassCounts[16], 2);
  EXPECT_TRUE(Redrawable);
}

TEST_F(HistogramTest, BarsTouchAndCoverExactlyTheDataRange) {
  SetFillPatterns("1..100", "1");
  // Five classes of width 1.48 hold 2, 4, 2, 3 and 1 values. None is empty, so every bar has an
  // inside to probe.
  Table t{{{0.5, 1.7, 2.2, 2.9, 3.3, 3.4, 3.9, 4.1, 5.5, 6.0, 6.2, 7.9}}};
  HistClasses = 5;
  Hist(t, 1);
  EXPECT_EQ(XMin, 0.5);
  EXPECT_EQ(XMax, 7.9);
  const int zero = BoxTop + YToPixel(0);
  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE(c);
    const ClassColumns cc = ColumnsOf(c, 5);
    if (c < 5) {
      EXPECT_EQ(ColumnsOf(c + 1, 5).X1, cc.X2 + 1);
    }
    // Outline in MarkerColor(1) = 2 round a fill in CurveColor(1) = 1.
    const int top = BoxTop + YToPixel(ClassCounts[c]);
    // One row above the zero row, because the outline's bottom line runs along the zero row
    // itself.
    EXPECT_EQ(Pixel(cc.X1, zero - 1), 2);
    EXPECT_EQ(Pixel(cc.X2, zero - 1), 2);
    EXPECT_EQ(Pixel((cc.X1 + cc.X2) / 2, zero - 1), 1);
    EXPECT_EQ(Pixel((cc.X1 + cc.X2) / 2, top), 2);
    EXPECT_NE(Pixel((cc.X1 + cc.X2) / 2, top - 1), 2);
  }
  // The data range starts where 0.5 lies on the X axis, inside the rounded axis.
  EXPECT_EQ(ColumnsOf(1, 5).X1, BoxLeft + XToPixel(0.5));
  EXPECT_EQ(ColumnsOf(5, 5).X2, BoxLeft + XToPixel(7.9) - 1);
  EXPECT_NE(Pixel(ColumnsOf(1, 5).X1 - 1, zero - 1), 2);
}

TEST_F(HistogramTest, AnEmptyClassIsAFlatBarOnTheZeroRow) {
  // With classes 1 wide, 0, 0 and 1 land in class 1 and 4 in class 4, which leaves 2 and 3 empty.
  Table t{{{0, 0, 1, 4}}};
  HistClasses = 4;
  Hist(t, 1);
  ASSERT_EQ(ClassCounts[2], 0);
  ASSERT_EQ(ClassCounts[3], 0);
  const int zero = BoxTop + YToPixel(0);
  const ClassColumns cc = ColumnsOf(3, 4);
  for (int x = cc.X1; x <= cc.X2; ++x) {
    EXPECT_EQ(Pixel(x, zero), 2) << x;
    EXPECT_NE(Pixel(x, zero - 1), 2) << x;
  }
}

TEST_F(HistogramTest, FillFromCurveColor1AndOutlineFromTheColumnsMarkerColor) {
  SetFillPatterns("1..100", "1");
  SetCurveColors("1..3", "4,5,6");
  SetMarkerColors("1..3", "7,8,9");
  Table t{{{1}, {1}, {0, 10, 10, 10}}};
  // Classes 0..5 and 5..10: the three tens make class 2 the tall bar that is probed.
  HistClasses = 2;
  Hist(t, 3);
  const ClassColumns cc = ColumnsOf(2, 2);
  const int zero = BoxTop + YToPixel(0);
  EXPECT_EQ(Pixel((cc.X1 + cc.X2) / 2, zero - 2), 4);  // CurveColor(1), not (3)
  EXPECT_EQ(Pixel(cc.X1, zero - 2), 9);                // MarkerColor(3)
}

// Runs on across calls and is not reset, so compare differences, not absolute values.
long HostReads = 0;
Real CountingValue(const void* d, std::int32_t row, std::int32_t col) {
  ++HostReads;
  return charttest::TableValue(d, row, col);
}

TEST_F(HistogramTest, ReplotDrawsTheStoredCountsWithoutReadingTheData) {
  GetMY = CountingValue;
  Table t{{{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}}};
  Hist(t, 1);
  const Framebuffer first = Screen();
  const long reads = HostReads;
  // Equal values would also end in fatal error 6 if the replot worked out the limits again.
  t.Cols[0].assign(11, 1.0);  // changed data do not show until the next Hist
  DrawHistogram();
  EXPECT_EQ(HostReads, reads);
  EXPECT_EQ(Screen().Pixels, first.Pixels);
}

TEST_F(HistogramTest, ClassesOutsideOneToAHundredAreHeldThere) {
  Table t{{{0, 1, 2, 3}}};
  HistClasses = 0;  // counts as one class
  Hist(t, 1);
  EXPECT_EQ(ClassCounts[1], 4);
  EXPECT_EQ(YMax, 4);
  HistClasses = 200;  // counts as a hundred
  // Cleared so that the 1 expected below can only come from the second Hist.
  ClassCounts[100] = 0;
  // Each class is 0.03 wide: 1 / 0.03 = 33.3 gives class 34, 2 / 0.03 = 66.7 gives class 67, and
  // the maximum 3 goes to class 100.
  Hist(t, 1);
  EXPECT_EQ(ClassCounts[1], 1);
  EXPECT_EQ(ClassCounts[34], 1);
  EXPECT_EQ(ClassCounts[67], 1);
  EXPECT_EQ(ClassCounts[100], 1);
}

TEST_F(HistogramTest, ManualLimitsNarrowerThanTheDataDropTheValuesOutside) {
  // Must precede Hist, which takes the limits over as XMin and XMax.
  Axis(2, MissingValue, 6, MissingValue);
  Table t{{{0, 1, 2, 3, 4, 5, 6, 7, 8}}};
  HistClasses = 4;
  Hist(t, 1);
  EXPECT_EQ(XMin, 2);
  EXPECT_EQ(XMax, 6);
  int counted = 0;
  // Classes are 1 wide: 2 and 3 fall in class 1, then 4, 5 and 6 in one class each.
  for (int c = 1; c <= 4; ++c) counted += ClassCounts[c];
  EXPECT_EQ(counted, 5);  // 2, 3, 4, 5 and 6
}

TEST_F(HistogramTest, DrawsInsideItsSubPlotCellOnly) {
  SubPlot(2, 2, 4);
  SetLabels("Histogram", "", "");
  Table t{{{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}}};
  Hist(t, 1);
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (x < WinLeft || y < WinTop || y > WinBottom) {
        // ASSERT stops at the first stray pixel instead of reporting thousands.
        ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
      }
}

TEST_F(HistogramTest, ACellTooLowForItsMarginsGetsNoBarsOutsideIt) {
  SubPlot(10, 1, 2);  // 33 rows: the title and X label margins take more
  SetLabels("Low", "X", "");
  Table t{{{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}}};
  Hist(t, 1);
  // Makes sure the cell really is too low; otherwise the pixel check would prove nothing about
  // this case.
  ASSERT_LT(BoxBottom, BoxTop);
  // Fill colour 1, outline colour 2: none of it outside the cell.
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (y < WinTop || y > WinBottom) {
        ASSERT_TRUE(Pixel(x, y) != 1 && Pixel(x, y) != 2) << x << "," << y;
      }
}

// [SECTION] Errors

TEST(HistogramErrors, AColumnBeyondTheDataIsError29) {
  // Static, so the lambda can use it without a capture.
  static Table t{{{1, 2}, {3, 4}}};
  const auto run = charttest::RunToTheEnd([] {
    charttest::UseTableHooks();
    Hist(t, 3);
  });
  EXPECT_EQ(run.Result.ExitStatus, 0);
  // A fatal error also exits with status 0, so only this flag tells it from a body that ran
  // through.
  EXPECT_FALSE(run.Result.ReturnedNormally);
  EXPECT_EQ(run.Result.Stdout,
            charttest::TextScreenError("* Fatal error * 29 * Hist * Invalid column number"));
}

TEST(HistogramErrors, ManualLimitsThatLeaveEveryValueOutAreError33) {
  static Table t{{{1, 2, 3}}};
  const auto expected =
      charttest::ErrorStatusRows("* Fatal error * 33 * Range * Illegal scaling parameters");
  const auto run = charttest::RunToTheEnd([] {
    charttest::UseTableHooks();
    StatusLineOn = false;
    // No value lies in 100..200, so every count is 0 and the Y axis has no height to scale.
    Axis(100, MissingValue, 200, MissingValue);
    Hist(t, 1);
  });
  EXPECT_EQ(run.Result.ExitStatus, 0);
  EXPECT_FALSE(run.Result.ReturnedNormally);
  // This error comes with graphics mode on, so the message is compared as pixels of the status
  // rows, not as text.
  EXPECT_EQ(charttest::StatusRowsOf(run), expected);
}

TEST(HistogramErrors, AllValuesEqualOrMissingIsError6) {
  // NaN counts as missing, so the third column has 1.0 as both minimum and maximum.
  for (const std::vector<Real>& column :
       {std::vector<Real>{2, 2, 2}, std::vector<Real>{MissingValue, MissingValue},
        std::vector<Real>{std::nan(""), 1.0}}) {
    static Table t;
    // The static table is built only once, so each round has to refill it before the child runs.
    t.Cols = {column};
    const auto run = charttest::RunToTheEnd([] {
      charttest::UseTableHooks();
      Hist(t, 1);
    });
    EXPECT_EQ(run.Result.ExitStatus, 0);
    EXPECT_EQ(run.Result.Stdout,
              charttest::TextScreenError("* Fatal error * 6 * FindLimits * Max = Min"));
  }
}

}  // namespace
}  // namespace lumaplot
