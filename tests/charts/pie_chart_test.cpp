// The pie chart on the screen: sector order and colours, a round pie, pulled
// out sectors, the legend, the total line, replots and the fatal errors.
#include "lumaplot/charts/pie_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart_test_support.h"
#include "lumaplot/charts/pie_layout.h"

namespace lumaplot {
namespace {

using charttest::ChartTest;
using charttest::Pixel;
using charttest::Table;
using charttest::TextShown;

constexpr Real Deg = 3.14159265358979 / 180;

Real Ratio() {
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  return static_cast<Real>(xasp) / yasp;
}

// Where the drawing put the pie: the centre and horizontal radius it used.
struct Pie {
  int CX, CY, R;
};
Pie DrawnPie() {
  const int w = BoxRight - BoxLeft, h = BoxBottom - BoxTop;
  int r = charts::PieRadius(w, h, Ratio());
  if (!ExplodedSectors.Empty()) r = charts::ExplodedRadius(r, ExplodeFactor);
  return {w / 2 + BoxLeft, h / 2 + BoxTop, r};
}

// The pixel at `fraction` of the radius in direction `degrees` from (cx, cy).
int PixelToward(int cx, int cy, int r, Real degrees, Real fraction) {
  const int x = cx + static_cast<int>(std::lround(r * fraction * std::cos(degrees * Deg)));
  const int y =
      cy - static_cast<int>(std::lround(r * fraction * Ratio() * std::sin(degrees * Deg)));
  return Pixel(x, y);
}

using PieChartTest = ChartTest;

TEST_F(PieChartTest, SectorsRunAnticlockwiseFromThreeOClockInRowOrder) {
  Table t{{{-2, 2, 2}}};  // a negative value counts by its size
  PieChart(t, 1);
  const Pie p = DrawnPie();
  // Sector i in CurveColor(i): 1 at 0..120, 2 at 120..240, 3 at 240..360 degrees.
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 60, 0.6), 1);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 5, 0.6), 1);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 180, 0.6), 2);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 300, 0.6), 3);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 355, 0.6), 3);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 45, 1.1), 0);  // outside the pie
  EXPECT_TRUE(TextShown(BoxRight + 5 * CharWidth + CharWidth, BoxTop + 12 + 2, LeftText, " 33.3%",
                        AxisColor));
}

TEST_F(PieChartTest, ThePieIsRoundOnTheFourByThreeScreen) {
  for (const char* title : {"", "Title"}) {
    SCOPED_TRACE(title);
    SetLabels(title, "", "");
    Table t{{{1, 1, 1, 1}}};
    PieChart(t, 1);
    const Pie p = DrawnPie();
    // Extent of the pie through its centre, in pixels.
    int left = p.CX, right = p.CX, top = p.CY, bottom = p.CY;
    while (Pixel(left - 1, p.CY) != 0) --left;
    while (Pixel(right + 1, p.CY) != 0) ++right;
    while (Pixel(p.CX, top - 1) != 0) --top;
    while (Pixel(p.CX, bottom + 1) != 0) ++bottom;
    const Real width = right - left + 1, height = bottom - top + 1;
    EXPECT_NEAR(width, 2 * p.R + 1, 2);
    // A pixel is `ratio` as wide as high: the same length on the screen both ways.
    EXPECT_NEAR(width * Ratio() / height, 1.0, 0.02);
    // The pie fills 2 / 2.35 of the area's height.
    EXPECT_NEAR(height, (BoxBottom - BoxTop) / 2.35 * 2, 3);
  }
}

TEST_F(PieChartTest, PulledOutSectorMovesAlongItsMiddleAndThePieShrinks) {
  ExplodedSectors = {2};
  Table t{{{1, 1, 1, 1}}};
  PieChart(t, 1);
  const Pie p = DrawnPie();
  const int full = charts::PieRadius(BoxRight - BoxLeft, BoxBottom - BoxTop, Ratio());
  EXPECT_EQ(p.R, charts::ExplodedRadius(full, 0.25));
  // Sectors 1, 3 and 4 end at the shrunken radius.
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 45, 0.95), 1);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 45, 1.05), 0);
  // Sector 2 (90..180 degrees) left a gap at the centre and stands at its offset.
  const charts::PixelOffset shift =
      charts::ExplodeOffset(p.R, charts::SectorMiddle({90, 180}), Ratio(), 0.25);
  EXPECT_LT(shift.X, 0);
  EXPECT_LT(shift.Y, 0);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 135, 0.1), 0);
  EXPECT_EQ(PixelToward(p.CX + shift.X, p.CY + shift.Y, p.R, 135, 0.1), 2);
  EXPECT_EQ(PixelToward(p.CX + shift.X, p.CY + shift.Y, p.R, 135, 0.9), 2);
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 225, 0.5), 3);
}

std::string Year(std::int32_t n) { return std::to_string(n + 1988); }

TEST_F(PieChartTest, LegendRowsHoldBoxLabelAndPercentAndStopBeforeTheWindowBottom) {
  GetLabel = Year;
  Table t{{std::vector<Real>(40, 2.5)}};
  PieChart(t, 1);
  charttest::KeepPicture("pie_40_rows");
  const int labelWidth = TextWidth("2028");
  EXPECT_EQ(BoxRight, WinRight - 12 * CharWidth - labelWidth);
  const int fit = (WinBottom - 10 - BoxTop - 1) / 12;  // rows with RowY + 10 < WinBottom
  EXPECT_EQ(fit, 27);
  for (int row : {1, 2, 15, fit}) {
    SCOPED_TRACE(row);
    const int y = BoxTop + 12 * row;
    EXPECT_EQ(Pixel(BoxRight, y), AxisColor);  // box outline
    EXPECT_EQ(Pixel(BoxRight + 3 * CharWidth, y + 10), AxisColor);
    EXPECT_EQ(Pixel(BoxRight + 12, y + 5), CurveColor(row));  // inside, sector colour
    EXPECT_TRUE(TextShown(BoxRight + 40, y + 2, LeftText, Year(row), AxisColor));
    EXPECT_TRUE(TextShown(BoxRight + 40 + labelWidth, y + 2, LeftText, " 2.5%", AxisColor));
  }
  // Row 28 and later are left out; their sectors are drawn all the same.
  for (int x = BoxRight; x <= WinRight - 1; ++x)
    EXPECT_EQ(Pixel(x, BoxTop + 12 * (fit + 1)), 0) << x;
  const Pie p = DrawnPie();
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 355.5, 0.8), CurveColor(40));
}

TEST_F(PieChartTest, TotalLineWithTheXLabelShortensTheChartArea) {
  SetLabels("", "Sales", "");
  Table t{{{50, 200}}};
  PieChart(t, 1);
  charttest::KeepPicture("pie_total");
  EXPECT_EQ(BoxBottom, WinBottom - 3 * CharHeight);
  const int w = BoxRight - BoxLeft;
  EXPECT_TRUE(TextShown(w / 2 + BoxLeft, WinBottom - 2 * CharWidth, CenterText, "Sales 100 % = 250",
                        AxisColor));
  EXPECT_TRUE(
      TextShown(BoxRight + 40 + TextWidth("2"), BoxTop + 14, LeftText, " 20.0%", AxisColor));
  EXPECT_TRUE(
      TextShown(BoxRight + 40 + TextWidth("2"), BoxTop + 26, LeftText, " 80.0%", AxisColor));

  // Ten million and more in scientific notation.
  t.Cols[0] = {1.5e7, 2.5e7};
  DrawPieChart();  // a replot reads the data afresh
  EXPECT_TRUE(TextShown(w / 2 + BoxLeft, WinBottom - 2 * CharWidth, CenterText,
                        "Sales 100 % =  4.00000E+07", AxisColor));
  EXPECT_TRUE(
      TextShown(BoxRight + 40 + TextWidth("2"), BoxTop + 14, LeftText, " 37.5%", AxisColor));
}

TEST_F(PieChartTest, OneRowIsAWholePieAt100Percent) {
  Table t{{{0.3}}};
  PieChart(t, 1);
  const Pie p = DrawnPie();
  for (Real a : {1.0, 90.0, 180.0, 270.0, 359.0})
    EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, a, 0.7), 1) << a;
  EXPECT_TRUE(
      TextShown(BoxRight + 40 + TextWidth("1"), BoxTop + 14, LeftText, " 100.0%", AxisColor));
}

TEST_F(PieChartTest, ALongLabelNarrowsTheAreaAndThePieFitsItsWidth) {
  GetLabel = [](std::int32_t n) { return n == 2 ? std::string(40, 'L') : std::to_string(n); };
  Table t{{{1, 2, 3}}};
  PieChart(t, 1);
  EXPECT_EQ(BoxRight, WinRight - 12 * CharWidth - 40 * CharWidth);
  const Pie p = DrawnPie();
  EXPECT_EQ(p.R, static_cast<int>(std::lround((BoxRight - BoxLeft) / 2.35)));
  EXPECT_EQ(Pixel(p.CX + p.R + 2, p.CY), 0);
}

TEST_F(PieChartTest, DrawsInsideItsSubPlotCellOnly) {
  SubPlot(2, 2, 3);
  SetLabels("Pie", "Total", "");
  Table t{{{3, 1, 4, 1, 5, 9, 2, 6}}};
  PieChart(t, 1);
  EXPECT_EQ(BoxLeft, WinLeft);
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (x > WinRight || y < WinTop || y > WinBottom) {
        ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
      }
}

// NaN and infinities are missing values, as in every drawing routine: no
// sector, no legend row; the rows present share the pie and keep their own
// numbers, colours and legend places.
TEST_F(PieChartTest, ValuesThatAreNoFiniteNumberAreMissing) {
  GetLabel = Year;
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real inf = std::numeric_limits<Real>::infinity();
  Table t{{{1, nan, -2, inf, 1, -inf}}};
  PieChart(t, 1);
  charttest::KeepPicture("pie_missing");
  const Pie p = DrawnPie();
  // Row 1 at 0..90 degrees, row 3 at 90..270, row 5 at 270..360.
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 45, 0.6), CurveColor(1));
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 135, 0.6), CurveColor(3));
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 225, 0.6), CurveColor(3));
  EXPECT_EQ(PixelToward(p.CX, p.CY, p.R, 315, 0.6), CurveColor(5));
  const int labelWidth = TextWidth("1989");
  for (int row : {1, 3, 5}) {
    SCOPED_TRACE(row);
    const int y = BoxTop + 12 * row;
    EXPECT_EQ(Pixel(BoxRight + 12, y + 5), CurveColor(row));
    EXPECT_TRUE(TextShown(BoxRight + 40, y + 2, LeftText, Year(row), AxisColor));
    EXPECT_TRUE(TextShown(BoxRight + 40 + labelWidth, y + 2, LeftText,
                          row == 3 ? " 50.0%" : " 25.0%", AxisColor));
  }
  for (int row : {2, 4, 6}) {
    SCOPED_TRACE(row);
    const int y = BoxTop + 12 * row;
    for (int yy = y; yy <= y + 10; ++yy)
      for (int x = BoxRight; x < WinRight; ++x) ASSERT_EQ(Pixel(x, yy), 0) << x << "," << yy;
  }
}

// [SECTION] Errors

TEST(PieChartErrors, MoreThan255RowsIsError17BeforeAnythingIsDrawn) {
  static Table t{{std::vector<Real>(256, 1.0)}};
  const auto run = charttest::RunToTheEnd([] {
    charttest::UseTableHooks();
    PieChart(t, 1);
  });
  EXPECT_EQ(run.Result.ExitStatus, 0);
  EXPECT_FALSE(run.Result.ReturnedNormally);
  EXPECT_EQ(run.Result.Stdout,
            charttest::TextScreenError("* Fatal error * 17 * PieChart * Too many elements"));
}

TEST_F(PieChartTest, Exactly255RowsAreAccepted) {
  Table t{{std::vector<Real>(255, 1.0)}};
  PieChart(t, 1);
  EXPECT_EQ(ChartColumn, 1);
  EXPECT_EQ(PlotY, &t);
  EXPECT_TRUE(Redrawable);
}

// A sum of the rows present that is 0 (no row present at all included) is
// error 16; one past the largest real says so.
TEST(PieChartErrors, SumZeroIsError16AndASumPastTheLargestRealIsTooLarge) {
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real inf = std::numeric_limits<Real>::infinity();
  const std::string sumZero = "* Fatal error * 16 * PieChart * Sum = 0";
  const std::string tooLarge = "* Fatal error * PieChart * Sum too large";
  struct Case {
    std::vector<Real> Column;
    std::string Line;
  };
  for (const Case& c :
       {Case{{0, 0, -0.0}, sumZero}, Case{{}, sumZero}, Case{{nan, inf, -inf, 0}, sumZero},
        Case{{1e308, 1e308}, tooLarge}, Case{{-1e308, nan, 1e308}, tooLarge}}) {
    SCOPED_TRACE(c.Column.size());
    static Table t;
    t.Cols = {c.Column};
    const auto run = charttest::RunToTheEnd([] {
      charttest::UseTableHooks();
      StatusLineOn = false;
      SetLabels("Pie", "", "");
      PieChart(t, 1);
    });
    EXPECT_EQ(run.Result.ExitStatus, 0);
    EXPECT_FALSE(run.Result.ReturnedNormally);
    EXPECT_EQ(charttest::StatusRowsOf(run), charttest::ErrorStatusRows(c.Line));
    ASSERT_FALSE(run.Rows.empty());
    EXPECT_EQ(run.At(0, WinTop + CharHeight / 2 + 5), AxisColor);  // the frame
    EXPECT_EQ(run.At(GetMaxX() / 2, 50), 0);                       // no pie
  }
}

}  // namespace
}  // namespace lumaplot
