// The plot engine's drawing speed: a whole DrawPlot of the demonstration's
// 25 x 16 data, and one long curve read through a host's hooks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/curves.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {
namespace {

struct Demo {
  RealMatrix X, Y;
  Demo() {
    MakeArray(X, 25, 16);
    MakeArray(Y, 25, 16);
    for (int i = 1; i <= 16; ++i)
      for (int j = 1; j <= 25; ++j) {
        LetA(X, j, i, 4.8 * j - 0.3 * i);
        LetA(Y, j, i, 0.8 * (i + 20) * std::sin(i * j / 60.0));
      }
  }
};

void PrepareDemoPlot(Demo& demo) {
  InitGraphMode();
  InstallMatrixHooks();
  PlotX = &demo.X;
  PlotY = &demo.Y;
  XMin = XMax = YMin = YMax = MissingValue;
  FindLimits(XMin, XMax, &demo.X, 1, 16, NRowX, GetMX);
  FindLimits(YMin, YMax, &demo.Y, 1, 16, NRowY, GetMY);
  SetLabels("Plot(X,Y) Procedure.      Lumaplot 3.0", "Label X", "Label Y");
}

// Argument 0: the demonstration's first line plot (solid lines, no markers);
// 1: the start-up attributes (16 line styles, 16 marker types).
void BM_DrawPlotDemo(benchmark::State& state) {
  Demo demo;
  PrepareDemoPlot(demo);
  const bool styles = state.range(0) != 0;
  SetMarkerTypes("1..16", styles ? "1..16" : "0");
  SetCurveStyles("1..16", styles ? "1..16" : "1");
  for (auto _ : state) DrawPlot();
  state.SetItemsProcessed(state.iterations() * 25 * 16);
}
BENCHMARK(BM_DrawPlotDemo)
    ->ArgName("styles_and_markers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// [SECTION] One long curve through host hooks

struct Trace {
  std::vector<Real> T, V;
};
std::int32_t TraceColumns(const void*) { return 1; }
std::int32_t TraceRows(const void* d, std::int32_t) {
  return std::int32_t(static_cast<const Trace*>(d)->T.size());
}
Real TraceTime(const void* d, std::int32_t row, std::int32_t) {
  return static_cast<const Trace*>(d)->T[std::size_t(row - 1)];
}
Real TraceValue(const void* d, std::int32_t row, std::int32_t) {
  return static_cast<const Trace*>(d)->V[std::size_t(row - 1)];
}
// The same columns as runs, as a host whose data lies in arrays gives them.
ValueRun TraceTimes(const void* d, std::int32_t row, std::int32_t) {
  const std::vector<Real>& t = static_cast<const Trace*>(d)->T;
  return {t.data() + (row - 1), std::int32_t(t.size()) - (row - 1)};
}
ValueRun TraceValues(const void* d, std::int32_t row, std::int32_t) {
  const std::vector<Real>& v = static_cast<const Trace*>(d)->V;
  return {v.data() + (row - 1), std::int32_t(v.size()) - (row - 1)};
}
void UseTraceRuns(bool on) {
  GetRunMX = on ? RunHooks{TraceTime, TraceTimes} : RunHooks{};
  GetRunMY = on ? RunHooks{TraceValue, TraceValues} : RunHooks{};
}

// n points at times 0, 1, ..., values from value(i).
template <typename Value>
Trace MakeTrace(std::size_t n, Value value) {
  Trace t;
  t.T.resize(n);
  t.V.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    t.T[i] = Real(i);
    t.V[i] = value(i);
  }
  return t;
}

const Trace& LongTrace() {
  static const Trace trace = MakeTrace(
      10'000'000, [](std::size_t i) { return std::sin(i * 1e-5) + 0.3 * std::sin(i * 7e-4); });
  return trace;
}

void PrepareTrace(const Trace& trace) {
  InitGraphMode();
  NColX = NColY = TraceColumns;
  NRowX = NRowY = TraceRows;
  GetMX = TraceTime;
  GetMY = TraceValue;
  PlotX = PlotY = &trace;
  XMin = XMax = YMin = YMax = MissingValue;
  FindLimits(XMin, XMax, &trace, 1, 1, NRowX, GetMX);
  FindLimits(YMin, YMax, &trace, 1, 1, NRowY, GetMY);
  ClearDevice();
  DrawAxes();
}

void BM_CurveLineTenMillionPoints(benchmark::State& state) {
  const Trace& trace = LongTrace();
  PrepareTrace(trace);
  ContinuousPattern = state.range(0) != 0;
  const Byte style = Byte(state.range(1));
  UseTraceRuns(state.range(2) != 0);
  for (auto _ : state) DrawCurveLine(1, 1, 14, 1, style);
  UseTraceRuns(false);
  ContinuousPattern = false;
  state.SetItemsProcessed(state.iterations() * std::int64_t(trace.T.size()));
}
BENCHMARK(BM_CurveLineTenMillionPoints)
    ->ArgNames({"continuous", "style", "runs"})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({0, 2, 0})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_CurveMarkersTenMillionPoints(benchmark::State& state) {
  const Trace& trace = LongTrace();
  PrepareTrace(trace);
  for (auto _ : state) DrawCurveMarkers(1, 1, Byte(state.range(0)), 13);
  state.SetItemsProcessed(state.iterations() * std::int64_t(trace.T.size()));
}
BENCHMARK(BM_CurveMarkersTenMillionPoints)
    ->ArgName("kind")
    ->Arg(11)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond);

// Linear in the points: the same curve at a tenth and a hundredth of the length.
void BM_CurveLineScaling(benchmark::State& state) {
  static Trace shorter;
  const Trace& full = LongTrace();
  const auto n = std::size_t(state.range(0));
  shorter.T.assign(full.T.begin(), full.T.begin() + std::ptrdiff_t(n));
  shorter.V.assign(full.V.begin(), full.V.begin() + std::ptrdiff_t(n));
  PrepareTrace(shorter);
  for (auto _ : state) DrawCurveLine(1, 1, 14, 1, 1);
  state.SetItemsProcessed(state.iterations() * std::int64_t(n));
}
BENCHMARK(BM_CurveLineScaling)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

// A curve of noise: nearly every point lands on a new pixel, so the line is
// a segment per point (the dense curve above draws one per few hundred).
const Trace& NoisyTrace() {
  static const Trace trace = [] {
    std::uint32_t r = 12345;
    return MakeTrace(1'000'000, [&](std::size_t i) {
      r = r * 1664525u + 1013904223u;
      return std::sin(i * 2e-5) + 0.02 * Real(r >> 8) / Real(1u << 24);
    });
  }();
  return trace;
}

void BM_CurveLineNoise(benchmark::State& state) {
  const Trace& trace = NoisyTrace();
  PrepareTrace(trace);
  const Byte style = Byte(state.range(0));
  ContinuousPattern = state.range(1) != 0;
  for (auto _ : state) DrawCurveLine(1, 1, 14, 1, style);
  ContinuousPattern = false;
  state.SetItemsProcessed(state.iterations() * std::int64_t(trace.T.size()));
}
BENCHMARK(BM_CurveLineNoise)
    ->ArgNames({"style", "continuous"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

// The limits pass of Plot: X and Y scanned, both per point, through the
// element hooks or the run hooks.
void BM_FindLimitsTenMillionPoints(benchmark::State& state) {
  const Trace& trace = LongTrace();
  PrepareTrace(trace);
  UseTraceRuns(state.range(0) != 0);
  for (auto _ : state) {
    XMin = XMax = YMin = YMax = MissingValue;
    FindLimits(XMin, XMax, &trace, 1, 1, NRowX, GetMX);
    FindLimits(YMin, YMax, &trace, 1, 1, NRowY, GetMY);
    benchmark::DoNotOptimize(YMax);
  }
  UseTraceRuns(false);
  state.SetItemsProcessed(state.iterations() * std::int64_t(trace.T.size()));
}
BENCHMARK(BM_FindLimitsTenMillionPoints)
    ->ArgName("runs")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The floor of the limits pass: the same two hook calls per point and nothing
// else, each value only kept from being optimised away.
void BM_HookCallsTenMillionPoints(benchmark::State& state) {
  const Trace& trace = LongTrace();
  PrepareTrace(trace);
  const ElementHook getX = GetMX, getY = GetMY;
  const std::int32_t rows = NRowX(&trace, 1);
  for (auto _ : state) {
    for (std::int32_t r = 1; r <= rows; ++r) benchmark::DoNotOptimize(getX(&trace, r, 1));
    for (std::int32_t r = 1; r <= rows; ++r) benchmark::DoNotOptimize(getY(&trace, r, 1));
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(trace.T.size()));
}
BENCHMARK(BM_HookCallsTenMillionPoints)->Unit(benchmark::kMillisecond);

// Both passes as Plot runs them: limits, then the whole picture (axes and the line).
void BM_PlotPassesTenMillionPoints(benchmark::State& state) {
  const Trace& trace = LongTrace();
  PrepareTrace(trace);
  SetMarkerTypes("1..16", "0");
  SetCurveStyles("1..16", "1");
  UseTraceRuns(state.range(0) != 0);
  for (auto _ : state) {
    XMin = XMax = YMin = YMax = MissingValue;
    FindLimits(XMin, XMax, &trace, 1, 1, NRowX, GetMX);
    FindLimits(YMin, YMax, &trace, 1, 1, NRowY, GetMY);
    DrawPlot();
  }
  UseTraceRuns(false);
  state.SetItemsProcessed(state.iterations() * std::int64_t(trace.T.size()));
}
BENCHMARK(BM_PlotPassesTenMillionPoints)
    ->ArgName("runs")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
