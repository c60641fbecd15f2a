// What recording the drawing costs: the demonstration's first plot (and the
// same with the 16 line styles and markers) drawn with the device's record on
// and off, the styled curves also with the engine's own pattern line
// (ContinuousPattern), and writing the recorded screen as SVG and PDF.
#include <benchmark/benchmark.h>

#include <cmath>

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/platform/device_state.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/screen_pdf.h"
#include "lumaplot/screen/screen_svg.h"

namespace lumaplot {
namespace {

struct Demo {
  RealMatrix X, Y;
  explicit Demo(bool styles) {
    MakeArray(X, 25, 16);
    MakeArray(Y, 25, 16);
    for (int i = 1; i <= 16; ++i)
      for (int j = 1; j <= 25; ++j) {
        LetA(X, j, i, 4.8 * j - 0.3 * i);
        LetA(Y, j, i, 0.8 * (i + 20) * std::sin(i * j / 60.0));
      }
    InitGraphMode();
    InstallMatrixHooks();
    PlotX = &X;
    PlotY = &Y;
    XMin = XMax = YMin = YMax = MissingValue;
    FindLimits(XMin, XMax, &X, 1, 16, NRowX, GetMX);
    FindLimits(YMin, YMax, &Y, 1, 16, NRowY, GetMY);
    SetLabels("Plot(X,Y) Procedure.      Lumaplot 3.0", "Label X", "Label Y");
    SetMarkerTypes("1..16", styles ? "1..16" : "0");
    SetCurveStyles("1..16", styles ? "1..16" : "1");
  }
};

// Arguments: recording off / on; plain lines / 16 styles and markers; the
// device's styled line / the pattern line.
void BM_DrawPlotRecording(benchmark::State& state) {
  Demo demo(state.range(1) != 0);
  const bool on = state.range(0) != 0;
  ContinuousPattern = state.range(2) != 0;
  device::Graph.RecordOn = on;
  for (auto _ : state) DrawPlot();
  device::Graph.RecordOn = true;
  ContinuousPattern = false;
  if (on) state.counters["ops"] = static_cast<double>(CurrentRecording().Ops.size());
}
BENCHMARK(BM_DrawPlotRecording)
    ->ArgNames({"recording", "styles", "continuous"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ScreenSvg(benchmark::State& state) {
  Demo demo(true);
  DrawPlot();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = ScreenSvg().size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenSvg)->Unit(benchmark::kMillisecond);

void BM_ScreenPdf(benchmark::State& state) {
  Demo demo(true);
  DrawPlot();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = ScreenPdf().size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumaplot
