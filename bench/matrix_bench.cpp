// What every drawing routine pays per data point: one element read through the
// data-access hooks (the RealMatrix adapter with its checks), and the label
// text of a real that each tick label costs.
#include <benchmark/benchmark.h>

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

void BM_ElementThroughHooks(benchmark::State& state) {
  RealMatrix m;
  MakeArray(m, 1075, 10);  // the largest matrix
  for (std::uint16_t j = 1; j <= 10; ++j)
    for (std::uint16_t i = 1; i <= 1075; ++i) LetA(m, i, j, i * 0.5 + j);
  const void* data = DataAddress(m);
  for (auto _ : state) {
    Real sum = 0;
    const std::int32_t cols = NColY(data);
    for (std::int32_t j = 1; j <= cols; ++j) {
      const std::int32_t rows = NRowY(data, j);
      for (std::int32_t i = 1; i <= rows; ++i) sum += GetMY(data, i, j);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10750);
  FreeA(m);
}
BENCHMARK(BM_ElementThroughHooks);

void BM_RealToText(benchmark::State& state) {
  const Real values[] = {0, 0.5, -3.25, 123.456, 1234.5678, 123456.7, 0.1234567, -0.0000001};
  for (auto _ : state) {
    for (Real v : values) benchmark::DoNotOptimize(RealToText(v));
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_RealToText);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
