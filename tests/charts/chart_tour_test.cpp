// The charts of the demonstration tour, drawn through the full plot menu from
// RealMatrix data: the pie with pulled-out sectors and year labels, thick and
// thin bar charts, the histogram and the 2 x 2 page. Each picture is checked
// for what a person looks at first, and kept as a PNG when
// LUMAPLOT_CHART_PICTURES names a directory.
#include <gtest/gtest.h>

#include <random>

#include "chart_test_support.h"
#include "lumaplot/charts/bar_chart.h"
#include "lumaplot/charts/bar_layout.h"
#include "lumaplot/charts/histogram.h"
#include "lumaplot/charts/pie_chart.h"
#include "lumaplot/charts/pie_layout.h"
#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/axes.h"

namespace lumaplot {
namespace {

using charttest::KeepPicture;
using charttest::Pixel;
using charttest::TextShown;

std::string YearLabel(std::int32_t k) { return std::to_string(k + 1988); }

class ChartTour : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallMatrixHooks();
    UseKeyScript("auto");  // Continue at every menu
    std::mt19937 random(1988);
    std::uniform_real_distribution<Real> r(0.0, 1.0);
    MakeArray(BarData, 3, 7);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 7; ++i) LetA(BarData, j, i, 7.3 * j / i);
    MakeArray(PieData, 14, 5);
    for (int j = 1; j <= 14; ++j)
      for (int i = 1; i <= 5; ++i) LetA(PieData, j, i, 10 * r(random));
    MakeArray(HistData, 100, 2);
    for (int j = 1; j <= 100; ++j)
      for (int i = 1; i <= 2; ++i) LetA(HistData, j, i, r(random) * ((j - 20) * i));
  }
  void TearDown() override {
    FreeA(BarData);
    FreeA(PieData);
    FreeA(HistData);
  }

  // Every bar of the chart just drawn stands on the zero row in its series colour.
  static void ExpectBarsOnTheZeroLine(int series, int categories) {
    const Real unit = charts::BarUnit(BoxRight - BoxLeft, series, categories, BarGap);
    const Real pitch = charts::GroupPitch(unit, series, BarGap);
    const int zero = BoxTop + YToPixel(0);
    for (int j = 1; j <= series; ++j) {
      for (int i = 1; i <= categories; ++i) {
        const int x = BoxLeft + charts::BarLeft(unit, pitch, j, i) +
                      (ThickBars ? 1 : charts::ThinBarOffset(unit));
        EXPECT_EQ(Pixel(x, zero), MapColor(CurveColor(j))) << "series " << j << " category " << i;
      }
    }
  }

  RealMatrix BarData, PieData, HistData;
};

TEST_F(ChartTour, PieWithTwoSectorsPulledOutAndYearLabels) {
  ExplodedSectors = {2, 5};
  GetLabel = YearLabel;
  SetLabels("PieChart Demo.       Lumaplot 3.0", "", "");
  PieChart(PieData, 1);
  KeepPicture("pie");
  EXPECT_EQ(BoxRight, WinRight - 12 * CharWidth - TextWidth("1989"));
  for (int i : {1, 2, 5, 14}) {
    EXPECT_TRUE(TextShown(BoxRight + 5 * CharWidth, BoxTop + 12 * i + 2, LeftText, YearLabel(i),
                          AxisColor));
  }
}

TEST_F(ChartTour, ThickAndThinBarsWithAGapOfOneBar) {
  BarGap = 1.0;
  SetLabels("BarChart Demo.       Lumaplot 3.0", "Profits In Branches; 1985 = 100%", "%");
  BarChart(BarData);
  KeepPicture("bars_thick");
  EXPECT_EQ(YMin, 0);
  ExpectBarsOnTheZeroLine(7, 3);
  EXPECT_TRUE(TextShown((WinRight - WinLeft) / 2 + WinLeft, WinBottom - 2 * CharWidth, CenterText,
                        "Profits In Branches; 1985 = 100%", AxisColor));

  ThickBars = false;
  BarChart(BarData);
  KeepPicture("bars_thin");
  ExpectBarsOnTheZeroLine(7, 3);
}

TEST_F(ChartTour, HistogramOfAHundredValuesInSixteenClasses) {
  SetLabels("Frequency Histogram", "", "");
  Hist(HistData, 1);
  KeepPicture("histogram");
  std::int32_t total = 0;
  for (int c = 1; c <= 16; ++c) total += ClassCounts[c];
  EXPECT_EQ(total, 100);
  EXPECT_GT(ClassCounts[1], 0);
  EXPECT_GT(ClassCounts[16], 0);
}

TEST_F(ChartTour, TheTwoByTwoPage) {
  BarGap = 1.0;
  ExplodedSectors = {2, 5};
  GetLabel = YearLabel;
  SubPlot(2, 2, 1);
  SetLabels("\"Thick\" Bars  Lumaplot 3.0", "", "");
  BarChart(BarData);
  ExpectBarsOnTheZeroLine(7, 3);
  ThickBars = false;
  SubPlot(2, 2, 2);
  SetLabels("Thin Bars  Lumaplot 3.0", "", "");
  BarChart(BarData);
  ExpectBarsOnTheZeroLine(7, 3);
  SubPlot(2, 2, 3);
  SetLabels("PieChart  Lumaplot 3.0", "", "");
  PieChart(PieData, 2);
  SubPlot(2, 2, 4);
  SetLabels("Histogram  Lumaplot 3.0", "", "");
  Hist(HistData, 2);
  KeepPicture("page_2x2");
  // Each cell holds its own picture: the four frames stand where SubPlot put them.
  for (int x : {0, 319, 320, 639}) {
    EXPECT_EQ(Pixel(x, 100), AxisColor) << x;
    EXPECT_EQ(Pixel(x, 250), AxisColor) << x;
  }
  EXPECT_EQ(Pixel(10, 168), AxisColor);
  EXPECT_EQ(Pixel(10, 337), AxisColor);
}

}  // namespace
}  // namespace lumaplot
