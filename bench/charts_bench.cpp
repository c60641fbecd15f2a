// The charts' drawing speed: one whole drawing (as the first picture and every
// Replot repaint it) of the demonstration's pie, bar chart and histogram, and
// the counting of a long column into histogram classes.
#include <benchmark/benchmark.h>

#include <random>

#include "lumaplot/charts/bar_chart.h"
#include "lumaplot/charts/chart_labels.h"
#include "lumaplot/charts/histogram.h"
#include "lumaplot/charts/histogram_classes.h"
#include "lumaplot/charts/pie_chart.h"
#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {
namespace {

// Times repeated full repaints of three charts and a count over one long column. The drawing
// benchmarks build their data, set the global options, call the chart's entry routine once outside
// the timing, and loop over the repaint alone. The counting benchmark opens no graphics and points
// the global row and value hooks at a plain vector instead. Options and hooks are globals that
// outlive the benchmark that set them.
std::string YearLabel(std::int32_t k) { return std::to_string(k + 1988); }

struct DemoData {
  RealMatrix Bars, Pie, Hist;
  DemoData() {
    // The fixed seed repeats the same values in each benchmark, so timings compare the same
    // pictures.
    std::mt19937 random(1988);
    std::uniform_real_distribution<Real> r(0.0, 1.0);
    MakeArray(Bars, 3, 7);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 7; ++i) LetA(Bars, j, i, 7.3 * j / i);
    MakeArray(Pie, 14, 5);
    for (int j = 1; j <= 14; ++j)
      for (int i = 1; i <= 5; ++i) LetA(Pie, j, i, 10 * r(random));
    MakeArray(Hist, 100, 2);
    // The factor runs from -19 in row 1 through 0 in row 20 to 80 in row 100, doubled in column 2,
    // so the data has both signs.
    for (int j = 1; j <= 100; ++j)
      for (int i = 1; i <= 2; ++i) LetA(Hist, j, i, r(random) * ((j - 20) * i));
    // BM_CountClasses leaves NRowY and GetMY set to its vector readers, which would misread a
    // RealMatrix.
    InstallMatrixHooks();
    InitGraphMode();
  }
  ~DemoData() {
    FreeA(Bars);
    FreeA(Pie);
    FreeA(Hist);
  }
};

// Draw once through the entry routine, without the menu, then repaint.
void BM_DrawPieChartDemo(benchmark::State& state) {
  DemoData demo;
  StatusLineOn = false;
  ExplodedSectors = {2, 5};
  GetLabel = YearLabel;
  SetLabels("PieChart Demo.       Lumaplot 3.0", "Total", "");
  PieChart(demo.Pie, 1);
  for (auto _ : state) DrawPieChart();
}
BENCHMARK(BM_DrawPieChartDemo)->Unit(benchmark::kMicrosecond);

void BM_DrawBarChartDemo(benchmark::State& state) {
  DemoData demo;
  StatusLineOn = false;
  ThickBars = state.range(0) != 0;
  BarGap = 1.0;
  SetLabels("BarChart Demo.       Lumaplot 3.0", "Profits In Branches; 1985 = 100%", "%");
  BarChart(demo.Bars);
  for (auto _ : state) DrawBarChart();
}
BENCHMARK(BM_DrawBarChartDemo)->Arg(1)->Arg(0)->ArgName("thick")->Unit(benchmark::kMicrosecond);

void BM_DrawHistogramDemo(benchmark::State& state) {
  DemoData demo;
  StatusLineOn = false;
  SetLabels("Frequency Histogram", "", "");
  Hist(demo.Hist, 1);
  for (auto _ : state) DrawHistogram();
}
BENCHMARK(BM_DrawHistogramDemo)->Unit(benchmark::kMicrosecond);

// Counting reads each value once through the hook: linear in the rows.
struct LongColumn {
  std::vector<Real> Values;
};
std::int32_t LongColumnRows(const void* d, std::int32_t) {
  return static_cast<std::int32_t>(static_cast<const LongColumn*>(d)->Values.size());
}
// Rows count from 1, so row 1 reads Values[0]; nothing checks the range, and row 0 would index far
// outside the vector.
Real LongColumnValue(const void* d, std::int32_t row, std::int32_t) {
  return static_cast<const LongColumn*>(d)->Values[static_cast<std::size_t>(row - 1)];
}

void BM_CountClasses(benchmark::State& state) {
  LongColumn column;
  std::mt19937 random(7);
  std::normal_distribution<Real> n(0.0, 1.0);
  column.Values.resize(static_cast<std::size_t>(state.range(0)));
  for (Real& v : column.Values) v = n(random);
  NRowY = LongColumnRows;
  GetMY = LongColumnValue;
  Real lo = 0, hi = 0;
  XMin = XMax = MissingValue;
  // Runs before the loop, so that the scan for the limits is not timed.
  FindLimits(lo, hi, &column, 1, 1, NRowY, GetMY);
  OneBased<std::int32_t, charts::MaxHistClasses> counts;
  for (auto _ : state) {
    benchmark::DoNotOptimize(charts::CountClasses(&column, 1, lo, hi, 16, counts));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The second column is eight times as long, so linear counting should take about eight times as
// long.
BENCHMARK(BM_CountClasses)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
