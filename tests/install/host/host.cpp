// A tiny host program built against the installed library: it makes a
// matrix, fills it, reads it back directly and through the plot engine's
// data hooks, plots it (Continue is pressed by the key script) and releases it.
#include <lumaplot.h>

#include <cstdio>

int main() {
  using namespace lumaplot;
  // The matrix module's start-up ran before main. Compared with the defaults,
  // not with the adapters: naming an adapter here would link its object file
  // whether or not MakeArray brings it in.
  if (GetMY == &DefaultGetMY || NColY == &DefaultNColY || NRowY == &DefaultNRowY) {
    std::puts("host: matrix adapters not installed");
    return 1;
  }
  RealMatrix m;
  MakeArray(m, 3, 4);
  for (std::uint16_t j = 1; j <= ACol(m); ++j)
    for (std::uint16_t i = 1; i <= ARow(m); ++i) LetA(m, i, j, i * j);
  Real direct = 0;
  Real hooked = 0;
  for (std::uint16_t j = 1; j <= ACol(m); ++j)
    for (std::uint16_t i = 1; i <= ARow(m); ++i) direct += GetA(m, i, j);
  for (std::int32_t j = 1; j <= NColY(&m); ++j)
    for (std::int32_t i = 1; i <= NRowY(&m, j); ++i) hooked += GetMY(&m, i, j);
  std::printf("host: %d x %d, sum %s, through the hooks %s\n", ARow(m), ACol(m),
              RealToText(direct).c_str(), RealToText(hooked).c_str());

  RealMatrix x;
  MakeArray(x, 3, 1);
  for (std::uint16_t i = 1; i <= 3; ++i) LetA(x, i, 1, i);
  SetLabels("Installed", "row", "row x column");
  Plot(x, m);
  CloseGraphMode();

  FreeA(x);
  FreeA(m);
  return 0;
}
