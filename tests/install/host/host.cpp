// A tiny host program of the library: it makes a matrix, fills it, reads it
// back directly and through the plot engine's data hooks, plots it (Continue
// is pressed by the key script) and releases it. The same file is built
// against an installed prefix (pkg-config, find_package) and against the
// source tree (add_subdirectory, FetchContent).
#include <lumaplot.h>
// An advanced routine, which lumaplot.h does not pull in, under its own name.
#include <lumaplot/plot/markers.h>

#include <cstdio>

// Lumaplot's folders are no top-level include names: a host's own
// <platform/...> or <plot/...> headers cannot collide with them.
#if __has_include(<platform/types.h>) || __has_include(<screen/utils.h>) || \
    __has_include(<plot/plot.h>) || __has_include(<matrix/real_matrix.h>) ||  \
    __has_include(<charts/pie_chart.h>) || __has_include(<spline/spline_plot.h>) || \
    __has_include(<windows/function_windows.h>)
#error "a Lumaplot folder is reachable as a top-level include"
#endif

// An install holds the public headers only.
#if defined(HOST_INSTALLED_HEADERS) && (__has_include(<lumaplot/platform/device_state.h>) || \
                                        __has_include(<lumaplot/platform/display.h>))
#error "a private header of Lumaplot is installed"
#endif

// The host's own standard stays: Lumaplot asks for C++20 or later, never for
// exactly C++20.
#if HOST_CXX_STANDARD >= 23
static_assert(__cplusplus > 202002L, "the C++23 host was compiled as an older C++");
#else
static_assert(__cplusplus >= 202002L, "Lumaplot's usage requirement is C++20");
#endif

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
  DrawMarker(10, 10, CircleMarker);  // links the advanced routine too
  CloseGraphMode();

  FreeA(x);
  FreeA(m);
  return 0;
}
