// window_probe: the program that the window test drives under Xvfb. It opens
// the device (LUMAPLOT_DISPLAY=window in its environment), draws a picture,
// writes the framebuffer to the PNG named by its argument, and then reads keys,
// printing each key code on a line of its own, until the window is closed.
//
//   window_probe <framebuffer.png> [polls]
//
// With a number of polls it first says "polling", polls the keyboard that many
// times and prints "polled <n> in <ms> ms" (the window paces polls,
// LUMAPLOT_PACE).
// Output: "waiting" before each wait, "key <code>" after each key. Exit status
// 0 when the window is closed, 2 when graphics mode cannot start.
#include <lumaplot.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "lumaplot/platform/palette_png.h"

using namespace lumaplot;

namespace {

void DrawPicture() {
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  // The 16 colours as wide bars over the top, a frame, crossing diagonals, a
  // letter F (no symmetry) and text: any flip, shift or channel swap shows.
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(SolidFill, c);
    Bar(c * (maxX + 1) / 16, 0, (c + 1) * (maxX + 1) / 16 - 1, 40);
  }
  SetColor(15);
  Rectangle(0, 0, maxX, maxY);
  SetColor(14);
  Line(0, 41, maxX, maxY);
  SetColor(12);
  Line(maxX, 41, 0, maxY);
  SetFillStyle(SolidFill, 4);
  Bar(40, 80, 60, 200);
  Bar(60, 80, 140, 100);
  Bar(60, 130, 110, 150);
  SetFillStyle(HatchFill, 2);
  Bar(200, 100, 320, 180);
  SetColor(11);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(180, maxY - 40, "Lumaplot window");
  PutPixel(maxX - 1, maxY - 1, 13);
}

}  // namespace

// The window's system libraries (D-Bus, the X libraries SDL loads and unloads)
// keep allocations to the end of the process; in a sanitizer build they are
// not this program's leaks to report.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: window_probe <framebuffer.png> [polls]\n");
    return 2;
  }
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  const int result = GraphResult();
  if (result != GrOk) {
    std::printf("graphics error %d: %s\n", result, GraphErrorMsg(result).c_str());
    return 2;
  }
  if (!GraphInAWindow()) {
    std::printf("graphics mode started, but not in a window\n");
    return 2;
  }
  DrawPicture();
  std::string error;
  if (!WriteScreenPng(argv[1], &error)) {
    std::printf("cannot write the framebuffer: %s\n", error.c_str());
    return 2;
  }
  if (argc == 3) {
    const int polls = std::atoi(argv[2]);
    std::printf("polling\n");
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < polls; ++i) KeyPressed();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("polled %d in %lld ms\n", polls, static_cast<long long>(ms.count()));
  }
  for (;;) {
    std::printf("waiting\n");
    std::fflush(stdout);
    const std::uint8_t c = ReadKey();
    const int code = c != 0 ? c : ReadKey() << 8;
    std::printf("key %d\n", code);
  }
}
