// lumaplot_peer: the Lumaplot side of bench/peers/run-peers. It draws the
// demonstration's first line plot headless and writes it as a PNG file, and
// prints the seconds each repetition took, one line each, after one warm-up
// repetition that is not counted.
//
//   lumaplot_peer one  OUT.png REPS          one picture per repetition
//   lumaplot_peer many OUTDIR COUNT REPS     COUNT pictures per repetition
//   lumaplot_peer big  OUT.png POINTS REPS   one curve of POINTS points
//
// A repetition is drawing plus PNG writing; the data are made before the
// clock starts. Run with LUMAPLOT_DISPLAY=headless.
#include <lumaplot.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace lumaplot;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: lumaplot_peer one OUT.png REPS | many OUTDIR COUNT REPS | "
               "big OUT.png POINTS REPS\n");
  std::exit(2);
}

void Save(const std::string& path) {
  std::string error;
  if (!SaveScreenPng(path, &error)) {
    std::fprintf(stderr, "lumaplot_peer: %s\n", error.c_str());
    std::exit(1);
  }
}

// The settings of the demonstration's first line plot: solid lines, no
// markers, the grid on (its default); Plot returns right after drawing.
void PlotSettings(const char* title) {
  StatusLineOn = false;
  SetMarkerTypes("1..16", "0");
  SetCurveStyles("1..16", "1");
  SetLabels(title, "Label X", "Label Y");
}

// One curve of host data through hooks of our own: no matrix holds 10^7 rows.
struct Curve {
  std::vector<Real> Values;
};
std::int32_t OneColumn(const void*) { return 1; }
std::int32_t CurveRows(const void* d, std::int32_t) {
  return static_cast<std::int32_t>(static_cast<const Curve*>(d)->Values.size());
}
Real CurveValue(const void* d, std::int32_t row, std::int32_t) {
  return static_cast<const Curve*>(d)->Values[static_cast<std::size_t>(row - 1)];
}

template <typename Repetition>
void Time(int reps, Repetition repetition) {
  repetition();  // warm-up
  for (int r = 0; r < reps; ++r) {
    const auto start = Clock::now();
    repetition();
    const std::chrono::duration<double> took = Clock::now() - start;
    std::printf("%.9f\n", took.count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Usage();
  const std::string mode = argv[1];
  const std::string out = argv[2];

  if (mode == "one" || mode == "many") {
    RealMatrix x, y;
    MakeArray(x, 25, 16);
    MakeArray(y, 25, 16);
    for (std::uint16_t i = 1; i <= 16; ++i) {
      for (std::uint16_t j = 1; j <= 25; ++j) {
        LetA(x, j, i, 4.8 * j - 0.3 * i);
        LetA(y, j, i, 0.8 * (i + 20) * std::sin(i * j / 60.0));
      }
    }
    PlotSettings("Plot(X,Y) Procedure.      Lumaplot 3.0");
    if (mode == "one") {
      Time(std::atoi(argv[3]), [&] {
        Plot(x, y);
        Save(out);
      });
    } else {
      if (argc < 5) Usage();
      const int count = std::atoi(argv[3]);
      Time(std::atoi(argv[4]), [&] {
        for (int k = 1; k <= count; ++k) {
          char name[32];
          std::snprintf(name, sizeof name, "/%03d.png", k);
          Plot(x, y);
          Save(out + name);
        }
      });
    }
  } else if (mode == "big") {
    if (argc < 5) Usage();
    const long points = std::atol(argv[3]);
    Curve cx, cy;
    cx.Values.resize(static_cast<std::size_t>(points));
    cy.Values.resize(static_cast<std::size_t>(points));
    // The same curve as the peers: x from 0 to 120, y = 16.8 sin(x / 8).
    for (long i = 0; i < points; ++i) {
      const Real xv = 120.0 * static_cast<Real>(i) / static_cast<Real>(points - 1);
      cx.Values[static_cast<std::size_t>(i)] = xv;
      cy.Values[static_cast<std::size_t>(i)] = 16.8 * std::sin(xv / 8);
    }
    NColX = NColY = OneColumn;
    NRowX = NRowY = CurveRows;
    GetMX = GetMY = CurveValue;
    PlotSettings("One Curve Of 10^7 Points.   Lumaplot 3.0");
    Time(std::atoi(argv[4]), [&] {
      Plot(cx, cy);
      Save(out);
    });
  } else {
    Usage();
  }
  CloseGraphMode();
  return 0;
}
