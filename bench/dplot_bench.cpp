// Dynamic plotting headless: the demonstration's four windows, 500 steps of
// one walk function each, drawn by RunDPlot (nothing is presented).
#include <benchmark/benchmark.h>

#include <cmath>

#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/windows/function_windows.h"
// The demonstration's walk functions, shared with the window tests.
#include "../tests/windows/walk_functions.h"

namespace lumaplot {
namespace {

using testing::DemoSteps;
using testing::WalkWindows;
using testing::WalkXFunction;
using testing::WalkYFunction;

// The y walk without its colour step, to time the drawing alone.
Real WalkYSteady(std::int32_t t, std::int32_t n) {
  return testing::WalkY[n] += std::cos(testing::WalkHeading(t, n));
}

void DefineDemoWindows() {
  for (int w = 1; w <= 4; ++w) {
    const auto& d = WalkWindows[w - 1];
    SetLabels(d.Title, "", "");
    SubPlot(2, 2, static_cast<Byte>(w));
    InitWindow(d.XMin, d.YMin, d.XMax, d.YMax, {w});
  }
}

// The curves alone: the windows are defined outside the timing.
void BM_RunDPlotFourWindows(benchmark::State& state) {
  InitGraphMode();
  StatusLineOn = false;
  NRowX = NRowY = DemoSteps;
  SetMarkerTypes("1..16", state.range(0) != 0 ? "12" : "0");
  FuncX = WalkXFunction;
  FuncY = WalkYSteady;
  for (auto _ : state) {
    state.PauseTiming();
    DefineDemoWindows();
    state.ResumeTiming();
    RunDPlot();
  }
  state.SetItemsProcessed(state.iterations() * 4 * 500);
}
BENCHMARK(BM_RunDPlotFourWindows)
    ->ArgName("markers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The whole page as the demonstration calls it: four InitWindow and one DPlot,
// with the y function's colour step (a SetCurveColors every step).
void BM_DPlotDemoPage(benchmark::State& state) {
  InitGraphMode();
  StatusLineOn = false;
  NRowX = NRowY = DemoSteps;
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
