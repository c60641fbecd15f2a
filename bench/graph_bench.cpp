// Speed of the emulated device's drawing paths, against a plain memset of the
// framebuffer where that is the bound. Counters report pixels per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"

namespace lumaplot {
namespace {

// Times the device's clearing, lines, fills, arcs, text and image copies on a headless screen.
// Each benchmark opens the device first, sets its styles outside the loop and then draws, many of
// them shifting the position with a counter so that iterations touch different places. The display
// and adapter are passed through environment variables, which must be set before InitGraph, and a
// failed start aborts the run.
void Open(const char* adapter = "ega") {
  ::setenv("LUMAPLOT_DISPLAY", "headless", 1);
  ::setenv("LUMAPLOT_ADAPTER", adapter, 1);
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  if (GraphResult() != GrOk) std::abort();
}

// Takes the pixels of one iteration; the counter flag multiplies them by the iteration count and
// divides by the time.
void PixelsPerSecond(benchmark::State& state, double pixelsPerIteration) {
  state.counters["pixels/s"] =
      benchmark::Counter(pixelsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

// [SECTION] Clearing

void BM_MemsetFramebuffer(benchmark::State& state) {
  Open();
  std::vector<std::uint8_t> fb(640 * 350);
  int v = 0;
  for (auto _ : state) {
    // The value changes with each pass, cycling through 0 to 15 as the colours do in
    // BM_ClearDevice.
    std::memset(fb.data(), ++v & 15, fb.size());
    benchmark::DoNotOptimize(fb.data());
    // Makes the compiler treat the buffer as read, so it can't drop the memset as a dead store.
    benchmark::ClobberMemory();
  }
  PixelsPerSecond(state, 640 * 350);
}
BENCHMARK(BM_MemsetFramebuffer);

void BM_ClearDevice(benchmark::State& state) {
  Open();
  int v = 0;
  for (auto _ : state) {
    SetBkColor(++v & 15);
    ClearDevice();
    benchmark::DoNotOptimize(Screen().Pixels.data());
    benchmark::ClobberMemory();
  }
  PixelsPerSecond(state, 640 * 350);
}
BENCHMARK(BM_ClearDevice);

// [SECTION] Lines

// Lines fanning out over the screen, all of length `len` along the major axis.
void Lines(benchmark::State& state, int style, unsigned pattern, int thickness, int len) {
  Open();
  SetLineStyle(style, pattern, thickness);
  int i = 0;
  long pixels = 0;
  for (auto _ : state) {
    // The moduli keep the line on the 640 x 350 screen: with len 600, x is at most 39 and ends at
    // 638, while y is at most 49 and dy at most 300, ending at 349.
    const int x = (i * 37) % (640 - len), y = (i * 17) % (350 - len / 2);
    // At most half of len, so x stays the major axis and the line has len steps.
    const int dy = (i * 7) % (len / 2 + 1);
    SetColor(i & 15);
    Line(x, y, x + len - 1, y + dy);
    // A nominal count: gaps in a pattern are counted as if drawn.
    pixels += len * thickness;
    ++i;
  }
  benchmark::DoNotOptimize(Screen().Pixels.data());
  // The sum already covers the whole run, so kIsRate only divides it by the time.
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}

void BM_LineSolidLong(benchmark::State& state) { Lines(state, SolidLn, 0, NormWidth, 600); }
void BM_LineSolidShort(benchmark::State& state) { Lines(state, SolidLn, 0, NormWidth, 10); }
void BM_LinePatternedLong(benchmark::State& state) {
  Lines(state, UserBitLn, 0x3F3C, NormWidth, 600);
}
void BM_LinePatternedShort(benchmark::State& state) {
  Lines(state, UserBitLn, 0x3F3C, NormWidth, 10);
}
void BM_LineThickLong(benchmark::State& state) { Lines(state, SolidLn, 0, ThickWidth, 600); }
void BM_LineThickShort(benchmark::State& state) { Lines(state, SolidLn, 0, ThickWidth, 10); }
BENCHMARK(BM_LineSolidLong);
BENCHMARK(BM_LineSolidShort);
BENCHMARK(BM_LinePatternedLong);
BENCHMARK(BM_LinePatternedShort);
BENCHMARK(BM_LineThickLong);
BENCHMARK(BM_LineThickShort);

void BM_LineHorizontalLong(benchmark::State& state) {
  Open();
  int i = 0;
  for (auto _ : state) {
    Line(0, i % 350, 639, i % 350);
    ++i;
  }
  PixelsPerSecond(state, 640);
}
BENCHMARK(BM_LineHorizontalLong);

void BM_LineMostlyOffScreen(benchmark::State& state) {
  Open();
  int i = 0;
  for (auto _ : state) {
    // The ends are symmetric about (0, 0), so the line always passes through that corner with a
    // slope of about one half and crosses all 640 columns. Its x extent of 4,000,000,000 does not
    // fit a signed 32-bit int.
    Line(-2000000000, -1000000000 + i % 1000, 2000000000, 1000000000 - i % 1000);
    ++i;
  }
  PixelsPerSecond(state, 640);
}
BENCHMARK(BM_LineMostlyOffScreen);

// [SECTION] Fills, arcs, text

void BM_BarPattern(benchmark::State& state) {
  Open();
  SetFillStyle(XHatchFill, 12);
  for (auto _ : state) {
    // Both corners are included: 13 to 612 is 600 columns and 7 to 336 is 330 rows.
    Bar(13, 7, 612, 336);
    benchmark::ClobberMemory();
  }
  PixelsPerSecond(state, 600.0 * 330);
}
BENCHMARK(BM_BarPattern);

void BM_BarSmallPattern(benchmark::State& state) {
  Open();
  SetFillStyle(SlashFill, 12);
  int i = 0;
  for (auto _ : state) {
    // Steps of 13 and 7 change how the bar lies against the fill pattern; the far corner stays
    // within 614, 334.
    const int x = (i * 13) % 600, y = (i * 7) % 320;
    Bar(x, y, x + 15, y + 15);
    ++i;
  }
  PixelsPerSecond(state, 16 * 16);
}
BENCHMARK(BM_BarSmallPattern);

void BM_Circle(benchmark::State& state) {
  Open();
  for (auto _ : state) Circle(320, 175, 150);
}
BENCHMARK(BM_Circle);

void BM_PieSlice(benchmark::State& state) {
  Open();
  SetFillStyle(HatchFill, 3);
  int i = 0;
  for (auto _ : state) {
    // The slice spans 100 degrees and wraps past zero: at i = 9 it runs from 270 to 10.
    PieSlice(320, 175, (i * 30) % 360, (i * 30 + 100) % 360, 150);
    ++i;
  }
}
BENCHMARK(BM_PieSlice);

// A screen-wide line of text at magnification state.range(0).
void BM_Text(benchmark::State& state) {
  Open();
  const int size = static_cast<int>(state.range(0));
  SetTextStyle(DefaultFont, HorizDir, size);
  // 80 characters at size 1 or 40 at size 2, each 8 * size pixels wide, fill 640 pixels either
  // way.
  const std::string line(static_cast<std::size_t>(80 / size), 'W');
  int i = 0;
  for (auto _ : state) {
    OutTextXY(0, (i * 8 * size) % (350 - 8 * size), line);
    ++i;
  }
  state.counters["chars/s"] = benchmark::Counter(static_cast<double>(line.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Text)->Arg(1)->Arg(2);

// [SECTION] Images: a tenth of the largest screens

void BM_GetImageTenth(benchmark::State& state) {
  Open("hercules");
  // Sized from a rectangle at the origin with the same 720 x 34 extent as the one read below.
  std::vector<std::uint8_t> buffer(ImageSize(0, 0, 719, 33));
  for (auto _ : state) {
    GetImage(0, 100, 719, 133, buffer.data());
    benchmark::DoNotOptimize(buffer.data());
  }
  PixelsPerSecond(state, 720 * 34);
}
BENCHMARK(BM_GetImageTenth);

void BM_PutImageTenth(benchmark::State& state) {
  Open("hercules");
  std::vector<std::uint8_t> buffer(ImageSize(0, 0, 719, 33));
  // PutImage is given no width or height, so the buffer must first be filled by GetImage.
  GetImage(0, 100, 719, 133, buffer.data());
  for (auto _ : state) {
    PutImage(0, 200, buffer.data(), static_cast<int>(state.range(0)));
    benchmark::ClobberMemory();
  }
  PixelsPerSecond(state, 720 * 34);
}
// CopyPut overwrites the screen, while XorPut must combine with what is there.
BENCHMARK(BM_PutImageTenth)->Arg(CopyPut)->Arg(XorPut);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
