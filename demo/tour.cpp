// [SECTION] Contents
//   Start-up: driver directory, Demoe.txt, data sets, graphics, EGA warning
//   The tour: line plots, charts, splines, dynamic plotting, the closing boxes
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

void LinePlots() {
  // The first plot, lines without markers.
  SetMarkerTypes(AllCurves, "0");
  SetCurveStyles(AllCurves, "1");
  SetLabels("Plot(X,Y) Procedure.      Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);

  // A denser grid.
  DemoText(3, false);
  XIntervals = 20;
  YIntervals = 20;
  SetLabels("Grid Density Changed.     Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);
  XIntervals = 8;
  YIntervals = 8;

  // The 16 line styles.
  DemoText(17, false);
  SetCurveStyles(AllCurves, AllCurves);
  ContinuousPattern = true;
  SetLabels("16 Line Styles Available.   Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);

  // The 16 marker types.
  DemoText(4, false);
  SetMarkerTypes(AllCurves, AllCurves);
  SetCurveStyles(AllCurves, "1");
  ContinuousPattern = false;
  SetLabels("16 Marker Types Available.    Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);

  // Bigger markers.
  DemoText(5, false);
  MarkerSize = 10;
  SetLabels("Change Marker Size.   Lumaplot 3.0", "Label X", "Label Y");
  Plot(DemoX, DemoY);

  // Thick lines in the 16 styles, no markers.
  DemoText(6, false);
  SetLabels("Line thickness can be changed.  Lumaplot 3.0", "Label X", "Label Y");
  SetCurveWidths(AllCurves, "3");
  SetCurveStyles(AllCurves, AllCurves);
  SetMarkerTypes(AllCurves, "0");
  ContinuousPattern = true;
  Plot(DemoX, DemoY);

  // Four sub-plots; the first three return at once without the menu.
  DemoText(7, false);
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

  // Manual axis limits, the Y label horizontal.
  DemoText(8, false);
  SubPlot(1, 1, 1);
  Axis(10, -10, 60, 30);
  SetLabels("Manual Axes Limits Reassigning.    Lumaplot 3.0", "", "Label Y");
  VerticalYLabel = false;
  Plot(DemoX, DemoY);

  // Equal scaling of both axes, limits automatic again.
  DemoText(9, false);
  SetLabels("Square Plot Demonstration.    Lumaplot 3.0", "", "Label Y");
  VerticalYLabel = true;
  Axis(MissingValue, MissingValue, MissingValue, MissingValue);
  SquareOn(1, 1);
  Plot(DemoX, DemoY);
}

// [SECTION] The charts

void Charts() {
  // A pie with sectors 2 and 5 pulled out, rows labelled as years.
  DemoText(10, false);
  SquareOff();
  GetLabel = YearLabel;
  SetLabels("PieChart Demo.       Lumaplot 3.0", "", "");
  ExplodedSectors = {2, 5};
  PieChart(PieData, 1);

  // Bars with a gap between the groups.
  DemoText(11, false);
  GetLabel = YearLabel;
  SetLabels("BarChart Demo.       Lumaplot 3.0", "Profits In Branches; 1985 = 100%", "%");
  BarGap = 1.0;
  BarChart(BarData);

  // A histogram.
  DemoText(12, false);
  SetLabels("Frequency Histogram", "", "");
  Hist(HistData, 1);

  // Four charts in a 2 x 2 grid.
  DemoText(17, false);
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

void Splines() {
  // New data, 5 curves of 7 points; markers on again.
  MakeSplineData();
  SetMarkerTypes(AllCurves, AllCurves);

  // Global splines, then local ones drawn over them in other colours.
  DemoText(13, true);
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
  // Four windows, one walk each, growing step by step.
  DemoText(14, true);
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

  // The opening boxes.
  DemoText(1, true);
  DemoText(2, true);
}

void RunTour() {
  LinePlots();
  Charts();
  Splines();
  DynamicPlot();

  // The closing boxes.
  DemoText(15, false);
  DemoText(16, true);
  CloseDemoFile();
  CloseGraphMode();
  EndProgram(0);
}

}  // namespace lumaplot
