// The status line and the plot window: how fast a message, a menu bar's
// drawing and a cleared, framed window reach the framebuffer; and the range
// strings that fill the attribute tables.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/range_strings.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {
namespace {

void StartGraphics() {
  setenv("LUMAPLOT_DISPLAY", "headless", 1);
  InitGraphMode();
}

void BM_StatusMessage(benchmark::State& state) {
  StartGraphics();
  for (auto _ : state) StatusMessage(2, "Plotting...", MessageAttr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatusMessage);

// What a menu bar draws before it waits: the title line and six items.
void BM_MenuBarPicture(benchmark::State& state) {
  StartGraphics();
  const char* items[] = {" Continue ",   " Edit ",       " Print ",
                         " SaveScreen ", " LoadScreen ", " Restore "};
  for (auto _ : state) {
    StatusMessage(1, " Main menu: ", TitleAttr);
    int col = 14;
    for (const char* item : items) {
      StatusText(col, item, col == 14 ? HiliteAttr : MenuAttr);
      col += static_cast<int>(std::char_traits<char>::length(item)) + 1;
    }
  }
}
BENCHMARK(BM_MenuBarPicture);

void BM_ClearPlotWindowWithTitle(benchmark::State& state) {
  StartGraphics();
  SetLabels("Benchmark title", "", "");
  for (auto _ : state) ClearPlotWindow();
  state.SetBytesProcessed(state.iterations() * 640 * 338);
}
BENCHMARK(BM_ClearPlotWindowWithTitle);

void BM_SetAttrTable(benchmark::State& state) {
  RangeTable table;
  for (auto _ : state) {
    SetAttrTable("1..100", "2..15,1", 15, table);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_SetAttrTable);

void BM_DefaultAttributeHook(benchmark::State& state) {
  std::int32_t curve = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CurveColor(curve));
    curve = curve == 1000 ? 1 : curve + 1;
  }
}
BENCHMARK(BM_DefaultAttributeHook);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
