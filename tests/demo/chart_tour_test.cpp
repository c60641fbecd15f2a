// The chart pages of the demonstration tour, run from the tour's own table of
// steps (demo/tour.cpp) on the demo's own data, through the full plot menu:
// the pie with pulled-out sectors and year labels, the bars with a gap, the
// histogram and the 2 x 2 page. Each picture is checked for what a person
// looks at first, and kept as a PNG when LUMAPLOT_CHART_PICTURES names a
// directory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "charts/chart_test_support.h"
#include "demo/demo_data.h"
#include "demo/tour.h"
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

std::string Year(std::int32_t k) { return std::to_string(k + 1988); }

class ChartTour : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("LUMAPLOT_SEED", "1", 1);
    InstallMatrixHooks();
    MakeLineData();
    MakeChartData();
    UseKeyScript("auto");  // Continue at every menu
    InitGraphMode();
  }

  // The tour's steps up to and including `last`, in order, without their
  // explanation boxes (which change no setting).
  static void RunStepsThrough(int last) {
    for (const TourStep& step : TourSteps()) {
      if (step.Number > last) break;
      step.Run();
    }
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

  // The title of the plot window as ClearPlotWindow writes it.
  static ::testing::AssertionResult TitleShown(const std::string& title) {
    const int x = WinLeft + (WinRight - WinLeft - TextWidth(title)) / 2;
    return TextShown(x, WinTop + 1, LeftText, title, AxisColor);
  }
};

// Pixels of colour c in the 9 x 9 block around (x, y).
int ColourAround(int x, int y, int c) {
  int n = 0;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) n += Pixel(x + dx, y + dy) == c;
  return n;
}

TEST_F(ChartTour, PieWithSectorsTwoAndFivePulledOutAndYearLabels) {
  RunStepsThrough(11);
  KeepPicture("tour_pie");
  EXPECT_TRUE(TitleShown("PieChart Demo.       Lumaplot 3.0"));
  EXPECT_EQ(BoxRight, WinRight - 12 * CharWidth - TextWidth("1989"));
  for (int i : {1, 2, 5, 14}) {
    EXPECT_TRUE(
        TextShown(BoxRight + 5 * CharWidth, BoxTop + 12 * i + 2, LeftText, Year(i), AxisColor));
  }
  // Just outside the pie's rim, along the middle of each sector: only the
  // pulled-out sectors reach there.
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  const Real ratio = static_cast<Real>(xasp) / yasp;
  const int w = BoxRight - BoxLeft, h = BoxBottom - BoxTop;
  const int r = charts::ExplodedRadius(charts::PieRadius(w, h, ratio), ExplodeFactor);
  const int cx = w / 2 + BoxLeft, cy = h / 2 + BoxTop;
  Real sum = 0;
  for (std::uint16_t i = 1; i <= PieRows; ++i) sum += std::abs(GetA(PieData, i, 1));
  Real prev = 0;
  for (std::uint16_t i = 1; i <= PieRows; ++i) {
    const Real angle = std::abs(GetA(PieData, i, 1)) / sum * 360 + prev;
    const Real mid = charts::SectorMiddle(charts::SectorAngles(prev, angle));
    prev = angle;
    const int x = cx + static_cast<int>(std::lround(1.12 * r * std::cos(mid)));
    const int y = cy - static_cast<int>(std::lround(1.12 * r * ratio * std::sin(mid)));
    const int found = ColourAround(x, y, MapColor(CurveColor(i)));
    if (i == 2 || i == 5) {
      EXPECT_GT(found, 0) << "sector " << i << " is pulled out";
    } else {
      EXPECT_EQ(found, 0) << "sector " << i << " stays in the pie";
    }
  }
}

TEST_F(ChartTour, BarsWithAGapOfOneBar) {
  RunStepsThrough(12);
  KeepPicture("tour_bars");
  EXPECT_TRUE(TitleShown("BarChart Demo.       Lumaplot 3.0"));
  EXPECT_EQ(YMin, 0);
  ExpectBarsOnTheZeroLine(BarCols, BarRows);
  EXPECT_TRUE(TextShown((WinRight - WinLeft) / 2 + WinLeft, WinBottom - 2 * CharWidth, CenterText,
                        "Profits In Branches; 1985 = 100%", AxisColor));
}

TEST_F(ChartTour, HistogramOfAHundredValuesInSixteenClasses) {
  RunStepsThrough(13);
  KeepPicture("tour_histogram");
  EXPECT_TRUE(TitleShown("Frequency Histogram"));
  std::int32_t total = 0;
  for (int c = 1; c <= 16; ++c) total += ClassCounts[c];
  EXPECT_EQ(total, HistRows);
  EXPECT_GT(ClassCounts[1], 0);
  EXPECT_GT(ClassCounts[16], 0);
}

// Each cell holds its own picture under its own title, the thin bars among
// them: the four frames stand where SubPlot put them.
TEST_F(ChartTour, TheTwoByTwoPage) {
  RunStepsThrough(14);
  KeepPicture("tour_page_2x2");
  EXPECT_FALSE(ThickBars);
  const char* titles[] = {"\"Thick\" Bars  Lumaplot 3.0", "\"Thin\" Bars  Lumaplot 3.0",
                          "PieChart  Lumaplot 3.0", "Histogram  Lumaplot 3.0"};
  for (Byte cell = 1; cell <= 4; ++cell) {
    SubPlot(2, 2, cell);
    EXPECT_TRUE(TitleShown(titles[cell - 1])) << "cell " << int(cell);
  }
  for (int x : {0, 319, 320, 639}) {
    EXPECT_EQ(Pixel(x, 100), AxisColor) << x;
    EXPECT_EQ(Pixel(x, 250), AxisColor) << x;
  }
  EXPECT_EQ(Pixel(10, 168), AxisColor);
  EXPECT_EQ(Pixel(10, 337), AxisColor);
}

}  // namespace
}  // namespace lumaplot
