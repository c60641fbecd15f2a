// A host's PNG picture of the screen (SaveScreenPng) on real plot screens, as
// the plot menu leaves them: the demonstration's first line plot and its
// histogram (hatched bars, the hardest to compress quickly). Beside it, in
// the same run, the encoder alone with each compressor, and the writer it
// replaced (libpng's simplified API, zlib level 6), so that figures compare as
// ratios on a busy machine.
#include <benchmark/benchmark.h>
#if LUMAPLOT_BENCH_LIBDEFLATE
#include <libdeflate.h>
#endif
#include <png.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lumaplot/charts/histogram.h"
#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/palette_png.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/screen_png.h"

namespace lumaplot {
namespace {

enum class PlotScreen { LinePlot = 0, Histogram = 1 };

// Draws the screen through the routine a host calls; the plot menu takes one
// Enter (Continue) and leaves its status line on the screen.
void DrawScreen(PlotScreen which) {
  setenv("LUMAPLOT_DISPLAY", "headless", 1);
  InstallMatrixHooks();
  UseKeyScript("Enter");
  RealMatrix x, y;
  if (which == PlotScreen::LinePlot) {
    MakeArray(x, 25, 16);
    MakeArray(y, 25, 16);
    for (std::uint16_t i = 1; i <= 16; ++i)
      for (std::uint16_t j = 1; j <= 25; ++j) {
        LetA(x, j, i, 4.8 * j - 0.3 * i);
        LetA(y, j, i, 0.8 * (i + 20) * std::sin(i * j / 60.0));
      }
    SetMarkerTypes("1..16", "0");
    SetCurveStyles("1..16", "1");
    SetLabels("Plot(X,Y) Procedure.      Lumaplot 3.0", "Label X", "Label Y");
    Plot(x, y);
  } else {
    MakeArray(x, 100, 1);
    std::uint32_t r = 1988;
    for (std::uint16_t j = 1; j <= 100; ++j) {
      r = r * 1664525u + 1013904223u;
      LetA(x, j, 1, Real(r >> 8) / Real(1u << 24) * (j - 20));
    }
    SetLabels("Frequency Histogram", "", "");
    Hist(x, 1);
  }
}

std::string ScratchPath() {
  return (std::filesystem::temp_directory_path() /
          ("lumaplot-bench-" + std::to_string(getpid()) + ".png"))
      .string();
}

// The whole call: encoding and writing the file, replacing the last one.
void BM_SaveScreenPng(benchmark::State& state) {
  DrawScreen(PlotScreen(state.range(0)));
  const std::string path = ScratchPath();
  for (auto _ : state) {
    if (!SaveScreenPng(path)) state.SkipWithError("SaveScreenPng failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  CloseGraphMode();
}
BENCHMARK(BM_SaveScreenPng)->ArgName("histogram")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#if LUMAPLOT_BENCH_LIBDEFLATE
// libdeflate at the levels that compressed the screens before our own encoder.
template <int Level>
bool LibdeflateLevel(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                     std::vector<std::uint8_t>& out) {
  static libdeflate_compressor* const compressor = libdeflate_alloc_compressor(Level);
  const std::size_t size = rowBytes * rowCount;
  const std::size_t start = out.size();
  out.resize(start + libdeflate_zlib_compress_bound(compressor, size));
  const std::size_t written =
      libdeflate_zlib_compress(compressor, in, size, out.data() + start, out.size() - start);
  out.resize(start + written);
  return written > 0;
}
#endif

// The encoder alone, in memory, with each compressor: 0 the default (our
// own), 1 zlib's run-length one, 2 and 3 libdeflate at levels 4 and 6.
void BM_EncodeScreenPng(benchmark::State& state) {
  DrawScreen(PlotScreen(state.range(0)));
  PngCompressor compress = CompressPngPixels;
  switch (state.range(1)) {
    case 1:
      compress = CompressPngPixelsZlibRle;
      break;
#if LUMAPLOT_BENCH_LIBDEFLATE
    case 2:
      compress = LibdeflateLevel<4>;
      break;
    case 3:
      compress = LibdeflateLevel<6>;
      break;
#endif
    default:
      break;
  }
  std::vector<std::uint8_t> file;
  for (auto _ : state) {
    if (!EncodeScreenPng(Screen(), file, compress)) state.SkipWithError("encoding failed");
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
  CloseGraphMode();
}
BENCHMARK(BM_EncodeScreenPng)
    ->ArgNames({"histogram", "compressor"})
#if LUMAPLOT_BENCH_LIBDEFLATE
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
#else
    ->ArgsProduct({{0, 1}, {0, 1}})
#endif
    ->Unit(benchmark::kMicrosecond);

// What the snapshots were written with before: libpng's simplified API, a
// palette picture at zlib's level 6, into memory.
void BM_EncodeScreenLibpng(benchmark::State& state) {
  DrawScreen(PlotScreen(state.range(0)));
  const Framebuffer& fb = Screen();
  std::array<std::uint8_t, 16 * 3> colormap{};
  for (int i = 0; i <= fb.MaxColor; ++i) {
    const Rgb c = IndexToRgb(fb, static_cast<std::uint8_t>(i));
    colormap[std::size_t(3 * i)] = c.R;
    colormap[std::size_t(3 * i + 1)] = c.G;
    colormap[std::size_t(3 * i + 2)] = c.B;
  }
  std::vector<std::uint8_t> file(1 << 20);
  png_alloc_size_t size = 0;
  for (auto _ : state) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(fb.Width);
    png.height = static_cast<png_uint_32>(fb.Height);
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = static_cast<png_uint_32>(fb.MaxColor + 1);
    size = file.size();
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, fb.Pixels.data(), 0,
                                   colormap.data()))
      state.SkipWithError("libpng failed");
    png_image_free(&png);
  }
  state.counters["bytes"] = static_cast<double>(size);
  CloseGraphMode();
}
BENCHMARK(BM_EncodeScreenLibpng)
    ->ArgName("histogram")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
