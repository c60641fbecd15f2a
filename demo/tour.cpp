// [SECTION] Contents
//   The tour's steps: line plots (steps 2-10), charts (11-14), splines (15-16),
//   dynamic plotting (17), and their table
//   Start-up: driver directory, Demoe.txt, data sets, graphics, EGA warning,
//   the first boxes (step 1); the closing boxes (18)
#include "demo/tour.h"

#include "demo/demo_data.h"
#include "demo/demo_hooks.h"
#include "demo/demo_text.h"
#include "lumaplot/charts/bar_chart.h"
#include "lumaplot/charts/chart_labels.h"
#include "lumaplot/charts/histogram.h"
#include "lumaplot/charts/pie_chart.h"
#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"
#include "lumaplot/spline/spline_plot.h"
#include "lumaplot/windows/function_windows.h"

namespace lumaplot {
namespace {

constexpr const char* AllCurves = "1..16";

// [SECTION] The line plots

void FirstPlot() {
  // Step 2: the first plot, lines without markers.
  SetMarkerTypes(AllCurves, "0");
  SetCurveStyles(AllCurves, "1");
  SetLabels("Plot(X,Y) Procedure.      Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);
}

void DenserGrid() {
  // Step 3: a denser grid, then the usual one again for the pages after it.
  XIntervals = 20;
  YIntervals = 20;
  SetLabels("Grid Density Changed.     Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);
  XIntervals = 8;
  YIntervals = 8;
}

void LineStyles() {
  // Step 4: the 16 line styles.
  SetCurveStyles(AllCurves, AllCurves);
  ContinuousPattern = true;
  SetLabels("16 Line Styles Available.   Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);
}

void MarkerTypes() {
  // Step 5: the 16 marker types.
  SetMarkerTypes(AllCurves, AllCurves);
  SetCurveStyles(AllCurves, "1");
  ContinuousPattern = false;
  SetLabels("16 Marker Types Available.    Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);
}

void BiggerMarkers() {
  // Step 6: bigger markers.
  MarkerSize = 10;
  SetLabels("Change Marker Size.   Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);
}

void ThickLines() {
  // Step 7: thick lines in the 16 styles, no markers.
  SetLabels("Line thickness can be changed.  Lumaplot 3.0", "Label X", "Label Y");
  SetCurveWidths(AllCurves, "3");
  SetCurveStyles(AllCurves, AllCurves);
  SetMarkerTypes(AllCurves, "0");
  ContinuousPattern = true;
  Plot(DemoX, DemoY);
}

void SubPlots() {
  // Step 8: four sub-plots; the first three return at once without the menu.
  ContinuousPattern = false;
  SetCurveWidths(AllCurves, "1");
  SetCurveStyles(AllCurves, "1");
  StatusLineOn = false;
  SetLabels("SubPlot Procedure. Lumaplot 3.0", "", "");
  FullViewPort();
  ClearViewPort();
  for (Byte k = 1; k <= 3; ++k) {
    SubPlot(2, 2, k);
    Plot(DemoX, DemoY);
  }
  StatusLineOn = true;
  SubPlot(2, 2, 4);
  Plot(DemoX, DemoY);
}

void ManualLimits() {
  // Step 9: manual axis limits, the Y label horizontal.
  SubPlot(1, 1, 1);
  Axis(10, -10, 60, 30);
  SetLabels("Manual Axes Limits Reassigning.    Lumaplot 3.0", "", "Label Y");
  VerticalYLabel = false;
  Plot(DemoX, DemoY);
}

void SquarePlot() {
  // Step 10: equal scaling of both axes, limits automatic again.
  SetLabels("Square Plot Demonstration.    Lumaplot 3.0", "", "Label Y");
  VerticalYLabel = true;
  Axis(MissingValue, MissingValue, MissingValue, MissingValue);
  SquareOn(1, 1);
  Plot(DemoX, DemoY);
}

// [SECTION] The charts

void Pie() {
  // Step 11: a pie with sectors 2 and 5 pulled out, rows labelled as years.
  SquareOff();
  GetLabel = YearLabel;
  SetLabels("PieChart Demo.       Lumaplot 3.0", "", "");
  ExplodedSectors = {2, 5};
  PieChart(PieData, 1);
}

void Bars() {
  // Step 12: bars with a gap between the groups.
  GetLabel = YearLabel;
  SetLabels("BarChart Demo.       Lumaplot 3.0", "Profits In Branches; 1985 = 100%", "%");
  BarGap = 1.0;
  BarChart(BarData);
}

void Histogram() {
  // Step 13: a histogram.
  SetLabels("Frequency Histogram", "", "");
  Hist(HistData, 1);
}

void FourCharts() {
  // Step 14: four charts in a 2 x 2 grid.
  SetLabels("\"Thick\" Bars  Lumaplot 3.0", "", "");
  SubPlot(2, 2, 1);
  BarChart(BarData);
  ThickBars = false;
  SubPlot(2, 2, 2);
  SetLabels("\"Thin\" Bars  Lumaplot 3.0", "", "");
  BarChart(BarData);
  SubPlot(2, 2, 3);
  SetLabels("PieChart  Lumaplot 3.0", "", "");
  PieChart(PieData, 2);
  SubPlot(2, 2, 4);
  SetLabels("Histogram  Lumaplot 3.0", "", "");
  Hist(HistData, 2);
}

// [SECTION] The splines

void SplineData() {
  // Step 15: new data, 5 curves of 7 points; markers on again.
  MakeSplineData();
  SetMarkerTypes(AllCurves, AllCurves);
}

void Splines() {
  // Step 16: global splines, then local ones drawn over them in other colours.
  GlobalSpline = true;
  SetCurveStyles(AllCurves, AllCurves);
  SubPlot(1, 1, 1);
  SetLabels("Spline Demo. Global And Local Splines. Lumaplot 3.0", "", "");
  PlotSpline(DemoX, DemoY);
  HoldOn();
  GlobalSpline = false;
  SetCurveColors(AllCurves, "6..15");
  PlotSpline(DemoX, DemoY);
  HoldOff();
}

// [SECTION] Dynamic plotting

struct WalkWindowSetup {
  const char* Title;
  Real XMin, YMin, XMax, YMax;
};

constexpr WalkWindowSetup WalkWindows[WalkCount] = {
    {"Window N1  Lumaplot 3.0", -0.5, -2.5, 3.5, 1.5},
    {"Window N2  Lumaplot 3.0", -2.0, -3.0, 2.0, 2.0},
    {"Window N3  Lumaplot 3.0", -1.0, -2.5, 2.5, 1.5},
    {"Window N4  Lumaplot 3.0", -3.0, -2.5, 1.2, 1.5},
};

void DynamicPlot() {
  // Step 17: four windows, one walk each, growing step by step.
  NRowX = DemoRows;
  NRowY = DemoRows;
  SetMarkerTypes(AllCurves, "0");
  for (int w = 1; w <= WalkCount; ++w) {
    const WalkWindowSetup& setup = WalkWindows[w - 1];
    SetLabels(setup.Title, "", "");
    SubPlot(2, 2, static_cast<Byte>(w));
    InitWindow(setup.XMin, setup.YMin, setup.XMax, setup.YMax, ByteSet{w});
  }
  DPlot(WalkXFunction, WalkYFunction);
}

constexpr TourStep Steps[] = {
    {2, NoBox, false, FirstPlot}, {3, 3, false, DenserGrid},      {4, 17, false, LineStyles},
    {5, 4, false, MarkerTypes},   {6, 5, false, BiggerMarkers},   {7, 6, false, ThickLines},
    {8, 7, false, SubPlots},      {9, 8, false, ManualLimits},    {10, 9, false, SquarePlot},
    {11, 10, false, Pie},         {12, 11, false, Bars},          {13, 12, false, Histogram},
    {14, 17, false, FourCharts},  {15, NoBox, false, SplineData}, {16, 13, true, Splines},
    {17, 14, true, DynamicPlot},
};

}  // namespace

// [SECTION] Start-up

void StartDemo(const std::string& shareDir) {
  DriverPath = Cut(DriverPathSetting());

  const std::string demoFile = FindDemoFile(shareDir);
  if (demoFile.empty()) NewError(true, "Plotshow", DemoFileName, ErrFileNotFound);
  if (!OpenDemoFile(demoFile)) NewError(true, "Plotshow", DemoFileName, ErrFileNotFound);

  MakeLineData();
  MakeChartData();

  InitGraphMode();
  int driver = Detect;
  int mode = 0;
  DetectGraph(driver, mode);
  if (driver != EGA)
    NewError(false, "", "Attention : Demo is tested in EGA mode only", FirstCallerCode);

  // Step 1: the first boxes.
  DemoText(1, true);
  DemoText(2, true);
}

std::span<const TourStep> TourSteps() { return Steps; }

void RunTourStep(const TourStep& step) {
  if (step.Section != NoBox) DemoText(step.Section, step.ClearFirst);
  step.Run();
}

void RunTour() {
  for (const TourStep& step : TourSteps()) RunTourStep(step);

  // Step 18: the closing boxes.
  DemoText(15, false);
  DemoText(16, true);
  CloseDemoFile();
  CloseGraphMode();
  EndProgram(0);
}

}  // namespace lumaplot
