// A host's PNG picture of the screen (SaveScreenPng): a plot-like EGA screen
// and a screen of noise, which compresses worst.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/screen_png.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {
namespace {

void StartScreen(bool noise) {
  setenv("LUMAPLOT_DISPLAY", "headless", 1);
  InitGraphMode();
  FullViewPort();
  ClearDevice();
  if (noise) {
    for (int y = 0; y <= GetMaxY(); ++y) {
      for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x * 7 + y * 13 + (x * y) % 11) % 16);
    }
    return;
  }
  SetColor(15);
  Rectangle(40, 20, 620, 320);
  SetLineStyle(DottedLn, 0, NormWidth);
  for (int x = 100; x < 620; x += 60) Line(x, 20, x, 320);
  SetLineStyle(SolidLn, 0, NormWidth);
  for (int c = 0; c < 8; ++c) {
    SetColor(9 + c % 7);
    MoveTo(40, 300 - c * 30);
    for (int x = 40; x <= 620; x += 4) LineTo(x, 300 - c * 30 - (x * (c + 1)) % 90);
  }
  OutTextXY(300, 5, "Plot(X,Y) Procedure.");
}

void BM_SaveScreenPng(benchmark::State& state) {
  StartScreen(state.range(0) != 0);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumaplot-bench-" + std::to_string(getpid()) + ".png"))
                               .string();
  for (auto _ : state) {
    if (!SaveScreenPng(path)) state.SkipWithError("SaveScreenPng failed");
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  CloseGraphMode();
}
BENCHMARK(BM_SaveScreenPng)->ArgName("noise")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumaplot
