// The screen services: packing and unpacking a strip of the screen, saving and
// loading a whole screen image, drawing the graphic text, and building the
// printer's column bytes (from whole rows, and pixel by pixel for comparison).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/printing.h"
#include "lumaplot/screen/run_length.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_editor.h"

namespace lumaplot {
namespace {

// The variable is set, over any value it already has, before InitGraphMode runs, so graphics start
// with the headless display already chosen.
void StartGraphics() {
  setenv("LUMAPLOT_DISPLAY", "headless", 1);
  InitGraphMode();
}

// Something like a plot: a frame, grid lines, a few curves and labels.
void DrawPlotLikePicture() {
  FullViewPort();
  ClearDevice();
  SetColor(15);
  Rectangle(40, 20, 620, 320);
  SetLineStyle(DottedLn, 0, NormWidth);
  for (int x = 100; x < 620; x += 60) Line(x, 20, x, 320);
  for (int y = 60; y < 320; y += 40) Line(40, y, 620, y);
  SetLineStyle(SolidLn, 0, NormWidth);
  for (int c = 0; c < 4; ++c) {
    // Four curves in colours 9 to 12 start from baselines 300, 250, 200 and 150. The subtracted
    // part stays between 0 and 96, so the highest point possible is 150 - 96 = 54, still inside
    // the frame's rows 20 to 320.
    SetColor(9 + c);
    MoveTo(40, 300 - c * 50);
    for (int x = 40; x <= 620; x += 5) LineTo(x, 300 - c * 50 - (x * (c + 1) % 97));
  }
  SetColor(14);
  OutTextXY(250, 5, "Lumaplot benchmark picture");
}

// Returns the k-th tenth of the screen, k from 0 to 9, as a GetImage block. With GetMaxY() at 349
// a strip has 35 rows, so Strip(3) holds rows 105 to 139. ImageSize is asked for a strip at the
// top, since only width and height matter.
std::vector<Byte> Strip(int k) {
  const int rows = (GetMaxY() + 1) / 10;
  std::vector<Byte> block(ImageSize(0, 0, GetMaxX(), rows - 1));
  GetImage(0, k * rows, GetMaxX(), (k + 1) * rows - 1, block.data());
  return block;
}

void BM_PackStrip(benchmark::State& state) {
  StartGraphics();
  DrawPlotLikePicture();
  const std::vector<Byte> strip = Strip(3);
  std::vector<Byte> src = strip;
  std::vector<Byte> dst(PackedCapacity(strip.size()));
  std::uint16_t length = 0;
  for (auto _ : state) {
    // The last byte is put back before each pass, so every pass packs the same strip whatever the
    // previous one left there.
    src.back() = strip.back();
    // The size is passed as 16 bits, so a strip must stay below 65536 bytes or the cast would cut
    // it.
    PackRuns(dst.data(), src.data(), static_cast<std::uint16_t>(src.size()), length);
    benchmark::DoNotOptimize(dst.data());
  }
  // Throughput counts unpacked bytes here and in BM_UnpackStrip, which makes the two rates
  // comparable.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * strip.size()));
  state.counters["packed"] = length;
}
BENCHMARK(BM_PackStrip);

void BM_UnpackStrip(benchmark::State& state) {
  StartGraphics();
  DrawPlotLikePicture();
  std::vector<Byte> strip = Strip(3);
  std::vector<Byte> packed(PackedCapacity(strip.size()));
  std::uint16_t length = 0;
  PackRuns(packed.data(), strip.data(), static_cast<std::uint16_t>(strip.size()), length);
  // Packing happens once, outside the timing. The last packed byte is kept so that each pass can
  // restore it and unpack identical input.
  const Byte last = packed[length - 1u];
  std::vector<Byte> out(strip.size());
  for (auto _ : state) {
    packed[length - 1u] = last;
    std::size_t unpacked = 0;
    benchmark::DoNotOptimize(UnpackRuns(packed.data(), out.data(), length, out.size(), unpacked));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * strip.size()));
}
BENCHMARK(BM_UnpackStrip);

std::string BenchFile(const char* name) {
  // getenv gives null for an unset variable, and a std::string must not be built from null, hence
  // the test.
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

// A whole save, through the temporary file, fsync and rename.
void BM_SaveScreen(benchmark::State& state) {
  StartGraphics();
  StatusLineOn = false;
  DrawPlotLikePicture();
  const std::string name = BenchFile("lumaplot-bench.scr");
  // The name stays the same, so from the second pass on a save replaces an existing file.
  for (auto _ : state) benchmark::DoNotOptimize(SaveScreen(name));
  std::remove(name.c_str());
}
BENCHMARK(BM_SaveScreen)->Unit(benchmark::kMicrosecond);

void BM_LoadScreen(benchmark::State& state) {
  StartGraphics();
  StatusLineOn = false;
  DrawPlotLikePicture();
  // LoadScreen takes no argument: the file is named through this global, and it must be saved
  // before the loop starts.
  ScreenFileName = BenchFile("lumaplot-bench-load.scr");
  SaveScreen(ScreenFileName);
  for (auto _ : state) LoadScreen();
  std::remove(ScreenFileName.c_str());
}
BENCHMARK(BM_LoadScreen)->Unit(benchmark::kMicrosecond);

// Every cell of the plot area holds a character.
void BM_ShowTextFullScreen(benchmark::State& state) {
  StartGraphics();
  // Row r is filled with one letter, 'B' for row 1 and 'A' again at row 26, so no cell is blank.
  // The item count below is these TextLines - 1 rows times 80 characters.
  for (int r = 1; r < TextLines; ++r)
    TextBuffer[r].Assign(std::string(80, static_cast<char>('A' + r % 26)));
  for (auto _ : state) ShowText();
  state.SetItemsProcessed(state.iterations() * (TextLines - 1) * 80);
}
BENCHMARK(BM_ShowTextFullScreen)->Unit(benchmark::kMicrosecond);

void BM_BandBytesFromRows(benchmark::State& state) {
  StartGraphics();
  DrawPlotLikePicture();
  // One byte for each screen column; every band overwrites the same buffer.
  std::vector<Byte> columns(static_cast<std::size_t>(GetMaxX() + 1));
  for (auto _ : state) {
    // The last band is included even when partly filled: with PlotBottom at 337, 337 / 8 is 42, so
    // bands 0 to 42 make 43.
    for (int band = 0; band <= PlotBottom / 8; ++band) BandBytes(band, false, columns.data());
    benchmark::DoNotOptimize(columns.data());
  }
  state.SetLabel("one page of bands");
}
BENCHMARK(BM_BandBytesFromRows)->Unit(benchmark::kMicrosecond);

void BM_BandBytesPixelByPixel(benchmark::State& state) {
  StartGraphics();
  DrawPlotLikePicture();
  for (auto _ : state) {
    for (int band = 0; band <= PlotBottom / 8; ++band) {
      // Covers the same bands and columns as BM_BandBytesFromRows, but with one call for each
      // byte, so the two times compare directly.
      for (int x = 0; x <= GetMaxX(); ++x) benchmark::DoNotOptimize(BandByte(x, band, false));
    }
  }
  state.SetLabel("one page of bands");
}
BENCHMARK(BM_BandBytesPixelByPixel)->Unit(benchmark::kMicrosecond);

// A page sent to the printer file: bytes, column bytes, commands.
void BM_PrintPage(benchmark::State& state) {
  // Set before the first PrintBand, so that the output is discarded and no real printer is needed.
  setenv("LUMAPLOT_PRINTER", "/dev/null", 1);
  StartGraphics();
  DrawPlotLikePicture();
  for (auto _ : state) {
    for (int band = 0; band <= PlotBottom / 8; ++band) PrintBand(band, 1, 6, false, false);
  }
  // Closed once after all the pages, outside the timed loop.
  PrinterPortClose();
  state.SetLabel("43 bands, Single");
}
BENCHMARK(BM_PrintPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaplot
// Stands outside the namespaces because it defines main.
BENCHMARK_MAIN();
