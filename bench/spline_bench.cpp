// Making the splines of 16 curves: the points of every curve generated once
// per PlotSpline, local and global, with the default 50 steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/spline/spline_plot.h"

namespace lumaplot {
namespace {

// 16 curves of `rows` points against one X column (at most 30 knots for the
// global spline).
struct SplineData {
  RealMatrix X, Y;
  explicit SplineData(int rows) {
    MakeArray(X, static_cast<std::uint16_t>(rows), 1);
    MakeArray(Y, static_cast<std::uint16_t>(rows), 16);
    for (int j = 1; j <= rows; ++j) {
      LetA(X, j, 1, 0.689 * j);
      for (int i = 1; i <= 16; ++i) LetA(Y, j, i, 2.5 + 2 * std::sin(0.7 * i * j));
    }
    InstallMatrixHooks();
    StatusLineOn = false;
    SplineYCols = SplineXCols = 16;
    PlotX = &X;
    PlotY = &Y;
  }
  ~SplineData() {
    FreeA(X);
    FreeA(Y);
  }
};

void MakeSplinesOf16Curves(benchmark::State& state, bool global) {
  const int rows = static_cast<int>(state.range(0));
  SplineData data(rows);
  GlobalSpline = global;
  // Releasing is timed too: PlotSpline does both once per call.
  for (auto _ : state) {
    MakeSplines();
    benchmark::DoNotOptimize(SplineYPoints[16][SplineCounts[16] - 1]);
    ReleaseSplines();
    SplineYCols = SplineXCols = 16;
  }
  state.SetItemsProcessed(state.iterations() * 16 * (rows + SplineSteps - 1));
}

void BM_MakeSplinesLocal(benchmark::State& state) { MakeSplinesOf16Curves(state, false); }
void BM_MakeSplinesGlobal(benchmark::State& state) { MakeSplinesOf16Curves(state, true); }
BENCHMARK(BM_MakeSplinesLocal)->Arg(7)->Arg(30)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeSplinesGlobal)->Arg(7)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaplot
