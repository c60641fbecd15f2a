// The pictures of the command's tests drawn the way any host program draws
// them: data in RealMatrix (read through the library's own adapters), the
// settings assigned, one drawing routine, SaveScreenPng. The command must give
// the same pixels from the same data as text.
//
//   cli_reference_host CASE OUT.png
#include <lumaplot.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/cli_cases.h"
#include "lumaplot/platform/environment.h"

using namespace lumaplot;
using namespace lumaplot::testing::cli;

namespace {

RealMatrix X, Y;

// Fills X and Y with the shared wave data. With oneX, X gets one column that serves all the
// curves, so Y is the wider matrix. WaveMissing is asked with column 0 for X and with the curve's
// number, from 1, for Y, so a gap in X is kept apart from a gap in a curve. A gap is stored as
// MissingValue.
void Wave(bool oneX = true) {
  MakeArray(X, WaveRows, oneX ? 1 : WaveCurves);
  MakeArray(Y, WaveRows, WaveCurves);
  for (int r = 1; r <= WaveRows; ++r) {
    for (int c = 1; c <= (oneX ? 1 : WaveCurves); ++c) {
      LetA(X, r, c, WaveMissing(r, 0) ? MissingValue : WaveX(r));
    }
    for (int c = 1; c <= WaveCurves; ++c) {
      LetA(Y, r, c, WaveMissing(r, c) ? MissingValue : WaveY(r, c));
    }
  }
}

void Knots() {
  MakeArray(X, KnotRows, 1);
  MakeArray(Y, KnotRows, 2);
  for (int r = 1; r <= KnotRows; ++r) {
    LetA(X, r, 1, KnotsX(r));
    for (int c = 1; c <= 2; ++c) LetA(Y, r, c, KnotsY(r, c));
  }
}

// Puts the chosen series in the first columns of Y, whatever their own numbers. Fruit(3, 3) makes
// a one-column matrix with series 3 in column 1, which is why the pie case asks PieChart for
// column 1.
void Fruit(int firstSeries, int lastSeries) {
  MakeArray(Y, FruitRows, static_cast<std::uint16_t>(lastSeries - firstSeries + 1));
  for (int r = 1; r <= FruitRows; ++r) {
    for (int c = firstSeries; c <= lastSeries; ++c)
      LetA(Y, r, c - firstSeries + 1, FruitValue(r, c));
  }
}

std::string Year(std::int32_t n) { return std::to_string(FruitYear(n)); }

void Sample() {
  MakeArray(Y, SampleRows, 1);
  for (int r = 1; r <= SampleRows; ++r) LetA(Y, r, 1, SampleValue(r));
}

// These four replace the matrix adapters in the "big" case. They ignore their data pointer and
// work from the row number alone, so Plot can be given null pointers and no matrix of BigRows rows
// is filled.
std::int32_t OneColumn(const void*) { return 1; }
std::int32_t BigRowCount(const void*, std::int32_t) { return BigRows; }
Real RowNumber(const void*, std::int32_t row, std::int32_t) { return row; }
Real BigElement(const void*, std::int32_t row, std::int32_t) { return BigValue(row); }

}  // namespace

// Draws one case per process, so settings assigned for one picture cannot reach the next. Returns
// 2 for a wrong command line or an unknown case, 1 when the PNG cannot be saved, 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cli_reference_host CASE OUT.png\n");
    return 2;
  }
  const std::string c = argv[1];
  OverrideSetting("LUMAPLOT_DISPLAY", "headless");
  StatusLineOn = false;

  if (c == "line") {
    Wave();
    Plot(X, Y);
  } else if (c == "line-settings") {
    Wave();
    SetLabels("Run 7", "t", "V");
    Axis(0, MissingValue, 6, 2);
    SetCurveStyles("1..100", "2,1");
    SetMarkerTypes("1..2", "12");
    MarkerSize = 3;
    GridOn = false;
    XIntervals = 5;
    YDigits = 2;
    TickLength = -3;
    VerticalYLabel = false;
    SetCurveColors("1..3", "4,5,6");
    SetCurveWidths("2", "3");
    LeftMargin = 9;
    TopMargin = 3;
    FrameOn = false;
    YMinOnTick = false;
    Plot(X, Y);
  } else if (c == "square") {
    Wave();
    SquareOn(1, 1);
    AspectRatio = 1.5;
    ContinuousPattern = true;
    SetCurveStyles("1..100", "2");
    // In binary 0000111100001111, runs of four equal bits. It goes into entry 2, the style that
    // the line before names for the curves.
    LineStyles[2] = 0x0F0F;
    Plot(X, Y);
  } else if (c == "paired") {
    Wave();
    PairedExtremes = true;
    Plot(X, Y);
  } else if (c == "spline") {
    Knots();
    PlotSpline(X, Y);
  } else if (c == "global-spline") {
    Knots();
    GlobalSpline = true;
    StartMomentRatio = 0;
    EndMomentRatio = 0.25;
    SplineSteps = 30;
    PlotSpline(X, Y);
  } else if (c == "pie") {
    Fruit(3, 3);
    GetLabel = Year;
    ExplodedSectors = {2, 4};
    ExplodeFactor = 0.4;
    SetLabels("", "Plums", "");
    SetFillPatterns("1..5", "3..7");
    PieChart(Y, 1);
  } else if (c == "bar") {
    Fruit(1, FruitSeries);
    GetLabel = Year;
    BarGap = 1;
    SetLabels("Fruit", "year", "");
    BarChart(Y);
  } else if (c == "bar-thin") {
    GetLabel = Year;
    ThickBars = false;
    Axis(MissingValue, -5, MissingValue, MissingValue);
    Fruit(1, 1);  // --y 2: the apples alone
    SetLabels("", "year", "apples");
    BarChart(Y);
  } else if (c == "hist") {
    Sample();
    HistClasses = 12;
    Hist(Y, 1);
  } else if (c == "grid") {
    Wave();
    SubPlot(2, 2, 1);
    Plot(X, Y);
    // X and Y are shared by both cells, so the knots may replace the wave only after the first
    // cell has been plotted.
    Knots();
    SubPlot(2, 2, 2);
    Plot(X, Y);
  } else if (c == "vga") {
    OverrideSetting("LUMAPLOT_ADAPTER", "vga");
    // Entries 1 to 14 hold their own index. The two ends differ: 0x3F in entry 0, 0x00 in entry
    // 15.
    EgaPalette = {0x3F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                  0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x00};
    AxisColor = 0;
    Wave();
    Plot(X, Y);
  } else if (c == "hercules") {
    OverrideSetting("LUMAPLOT_ADAPTER", "hercules");
    Fruit(1, FruitSeries);
    GetLabel = Year;
    SetLabels("", "year", "");
    BarChart(Y);
  } else if (c == "big") {
    // The adapters must be in place before Plot, since the null pointers passed to it carry no
    // data or sizes.
    NColX = NColY = OneColumn;
    NRowX = NRowY = BigRowCount;
    GetMX = RowNumber;
    GetMY = BigElement;
    Plot(nullptr, nullptr);
  } else {
    std::fprintf(stderr, "cli_reference_host: no case %s\n", c.c_str());
    return 2;
  }
  std::string error;
  if (!SaveScreenPng(argv[2], &error)) {
    std::fprintf(stderr, "cli_reference_host: %s\n", error.c_str());
    return 1;
  }
  CloseGraphMode();
  return 0;
}
