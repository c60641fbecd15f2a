// Speed of what the displays and the keyboard do outside drawing: a keyboard
// poll (the dynamic plots poll between steps), the framebuffer turned into
// RGB, a snapshot PNG at a wait, and one present of the window (it needs a
// display: a desktop session, or Xvfb; skipped without one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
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

// A wait in the window whose picture changed (one pixel) and is due to be
// shown, at window scale 1 and 3: the texture stays the adapter's size, the
// renderer scales it. Each present is timed alone, a frame after the last one
// (the window shows at most at the refresh rate).
void BM_WindowPresent(benchmark::State& state) {
  const std::string scale = std::to_string(state.range(0));
  ::setenv("LUMAPLOT_SCALE", scale.c_str(), 1);
  if (!Open("window")) {
    state.SkipWithError("no window: needs a display (DISPLAY, e.g. of Xvfb)");
    return;
  }
  Stripes();
  int i = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    PutPixel(320, 100, ++i & 15);
    const auto start = std::chrono::steady_clock::now();
    DisplayBeforeWait();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  CloseGraph();
}
BENCHMARK(BM_WindowPresent)
    ->Arg(1)
    ->Arg(3)
    ->ArgName("scale")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

// A wait in the window whose picture did not change: a comparison, no frame.
void BM_WindowWaitUnchanged(benchmark::State& state) {
  ::setenv("LUMAPLOT_SCALE", "1", 1);
  if (!Open("window")) {
    state.SkipWithError("no window: needs a display (DISPLAY, e.g. of Xvfb)");
    return;
  }
  Stripes();
  for (auto _ : state) DisplayBeforeWait();
  CloseGraph();
}
BENCHMARK(BM_WindowWaitUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
