// window_compare SHOT.png SNAPSHOT.png: compares a screenshot of plotshow's
// window with the headless snapshot of the same page. The window shows the
// framebuffer stretched with nearest-neighbour pixels, so framebuffer pixel
// (x, y) is compared with the window pixel at the centre of its stretched cell.
// Exit status 0 when at most a few pixels (a thousandth) differ, 1 otherwise,
// 2 when a picture cannot be read.
#include <cstdio>

#include "plot/plot_test_support.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_compare SHOT.png SNAPSHOT.png\n");
    return 2;
  }
  int sw = 0, sh = 0, fw = 0, fh = 0;
  const auto shot = lumaplot::testing::ReadPngRgb(argv[1], sw, sh);
  const auto snap = lumaplot::testing::ReadPngRgb(argv[2], fw, fh);
  if (shot.empty() || snap.empty()) {
    std::fprintf(stderr, "window_compare: cannot read %s\n", shot.empty() ? argv[1] : argv[2]);
    return 2;
  }
  long differ = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < fh; ++y) {
    const int wy = static_cast<int>((y + 0.5) * sh / fh);
    for (int x = 0; x < fw; ++x) {
      const int wx = static_cast<int>((x + 0.5) * sw / fw);
      const std::size_t f = (static_cast<std::size_t>(y) * fw + x) * 3;
      const std::size_t s = (static_cast<std::size_t>(wy) * sw + wx) * 3;
      if (shot[s] == snap[f] && shot[s + 1] == snap[f + 1] && shot[s + 2] == snap[f + 2]) continue;
      if (differ++ == 0) firstX = x, firstY = y;
    }
  }
  const long allowed = static_cast<long>(fw) * fh / 1000;
  std::printf("window_compare: %dx%d window, %dx%d snapshot: %ld pixels differ", sw, sh, fw, fh,
              differ);
  if (differ > 0) std::printf(", the first at (%d, %d)", firstX, firstY);
  std::printf("\n");
  return differ <= allowed ? 0 : 1;
}
