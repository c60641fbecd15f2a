// Speed of what the displays and the keyboard do outside drawing: a keyboard
// poll (the dynamic plots poll between steps), the framebuffer turned into
// RGB, a snapshot PNG at a wait, and one present of the window (SDL's
// offscreen video driver, so no display is needed).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/palette_png.h"
#include "lumaplot/platform/png_writer.h"

namespace lumaplot {
namespace {

bool Open(const char* display) {
  ::setenv("LUMAPLOT_DISPLAY", display, 1);
  ::setenv("LUMAPLOT_ADAPTER", "ega", 1);
  ::setenv("LUMAPLOT_PACE", "0", 1);
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  return GraphResult() == GrOk;
}

// Something to look at: every colour in stripes.
void Stripes() {
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(c % 12, c);
    Bar(c * 40, 0, c * 40 + 39, GetMaxY());
  }
}

void BM_KeyPressedHeadless(benchmark::State& state) {
  if (!Open("headless")) std::abort();
  UseKeyScript("Enter");
  for (auto _ : state) benchmark::DoNotOptimize(KeyPressed());
}
BENCHMARK(BM_KeyPressedHeadless);

void BM_FramebufferToRgb(benchmark::State& state) {
  if (!Open("headless")) std::abort();
  Stripes();
  for (auto _ : state) benchmark::DoNotOptimize(FramebufferToRgb(Screen()).Pixels.data());
  state.counters["pixels/s"] =
      benchmark::Counter(640 * 350, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FramebufferToRgb);

void BM_SnapshotPng(benchmark::State& state) {
  if (!Open("headless")) std::abort();
  Stripes();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumaplot_bench_" + std::to_string(getpid()) + ".png"))
                               .string();
  for (auto _ : state) {
    if (!WriteScreenPng(path)) {
      state.SkipWithError("cannot write the PNG");
      break;
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SnapshotPng)->Unit(benchmark::kMillisecond);

// A present of a picture that changed (one pixel) since the last one, and of
// one that did not (the window then only compares).
void BM_WindowPresent(benchmark::State& state) {
  const bool changing = state.range(0) != 0;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("LUMAPLOT_SCALE", "1", 1);
  if (!Open("window")) {
    state.SkipWithError("no offscreen window");
    return;
  }
  Stripes();
  int i = 0;
  for (auto _ : state) {
    if (changing) PutPixel(320, 100, ++i & 15);
    DisplayBeforeWait();
  }
  CloseGraph();
}
BENCHMARK(BM_WindowPresent)->Arg(1)->Arg(0)->ArgName("changed")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
