// Dynamic plotting headless: the demonstration's four windows, 500 steps of
// one walk function each, drawn by RunDPlot (nothing is presented).
#include <benchmark/benchmark.h>

#include <cmath>

#include "plot/attributes.h"
#include "plot/data_hooks.h"
#include "plot/settings.h"
#include "screen/status_line.h"
#include "windows/function_windows.h"

namespace lumaplot {
namespace {

const Real TurnRate[5] = {0, 0.75, 2.0, 1.0, 2.0};
const Real SwingDepth[5] = {0, 0.75, 2.0, 1.0, 3.14};
const Real SwingRate[5] = {0, 1.75, 10.0, 8.0, 1.57};
Real WalkX[5] = {};
Real WalkY[5] = {};

Real Heading(std::int32_t t, std::int32_t n) {
  const Real rt = t;
  return TurnRate[n] * rt + SwingDepth[n] * std::sin(SwingRate[n] * rt);
}
Real WalkXFunction(std::int32_t t, std::int32_t n) { return WalkX[n] += std::sin(Heading(t, n)); }
Real WalkYFunction(std::int32_t t, std::int32_t n) { return WalkY[n] += std::cos(Heading(t, n)); }
std::int32_t DemoRows(const void*, std::int32_t) { return 500; }

void DefineDemoWindows() {
  const Real limits[4][4] = {
      {-0.5, -2.5, 3.5, 1.5}, {-2.0, -3.0, 2.0, 2.0}, {-1.0, -2.5, 2.5, 1.5}, {-3.0, -2.5, 1.2, 1.5}};
  for (int w = 1; w <= 4; ++w) {
    SetLabels("Window N" + std::to_string(w) + "  Lumaplot 3.0", "", "");
    SubPlot(2, 2, static_cast<Byte>(w));
    InitWindow(limits[w - 1][0], limits[w - 1][1], limits[w - 1][2], limits[w - 1][3], {w});
  }
}

// The curves alone: the windows are defined outside the timing.
void BM_RunDPlotFourWindows(benchmark::State& state) {
  InitGraphMode();
  StatusLineOn = false;
  NRowX = NRowY = DemoRows;
  SetMarkerTypes("1..16", state.range(0) != 0 ? "12" : "0");
  FuncX = WalkXFunction;
  FuncY = WalkYFunction;
  for (auto _ : state) {
    state.PauseTiming();
    DefineDemoWindows();
    state.ResumeTiming();
    RunDPlot();
  }
  state.SetItemsProcessed(state.iterations() * 4 * 500);
}
BENCHMARK(BM_RunDPlotFourWindows)->ArgName("markers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole page as a host calls it: four InitWindow and one DPlot.
void BM_DPlotDemoPage(benchmark::State& state) {
  InitGraphMode();
  StatusLineOn = false;
  NRowX = NRowY = DemoRows;
  SetMarkerTypes("1..16", "0");
  for (auto _ : state) {
    DefineDemoWindows();
    DPlot(WalkXFunction, WalkYFunction);
  }
  state.SetItemsProcessed(state.iterations() * 4 * 500);
}
BENCHMARK(BM_DPlotDemoPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaplot
