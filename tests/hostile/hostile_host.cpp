// hostile_host: a host program of the library for the hostile-input tests. It
// draws one picture with the data or settings named on its command line and
// hands it to the plot menu, which the test drives with a key script
// (LUMAPLOT_KEYS) and watches through snapshots (LUMAPLOT_SNAPSHOTS).
//
//   hostile_host plot
//       the demonstration's first line plot (25 x 16 points)
//   hostile_host special ROUTINE VALUE PLACE
//       ROUTINE: plot pie bar hist spline dplot
//       VALUE:   any number strtod reads: nan, inf, -inf, 1e308, -1e308, ...
//       PLACE:   one (one Y value), all (every Y value), x (one X value; for
//                dplot the x function), limit (a manual axis limit; for dplot
//                a window limit); for dplot also repeat (step 10 of both
//                functions repeats step 9, VALUE unused)
//   hostile_host ranges SETTER INDICES VALUES
//       SETTER: colors markercolors styles widths markers fills; the two
//       strings go to that setter, then the line plot is drawn
//
// HOSTILE_FILE_SIZE_LIMIT=N limits every file the run writes to N bytes
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write past it fails with EFBIG):
// a full disk that even root cannot write past.
//
// After the routine returns the program closes graphics mode and ends with
// status 0, like every run of the library; status 2 is a bad command line.
#include <lumaplot.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace lumaplot;

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "hostile_host: %s\n", why);
  std::exit(2);
}

// Matrix filled by f(row, column), rows and columns from 1.
template <typename F>
void Fill(RealMatrix& m, std::uint16_t rows, std::uint16_t cols, F f) {
  MakeArray(m, rows, cols);
  for (std::uint16_t i = 1; i <= cols; ++i)
    for (std::uint16_t j = 1; j <= rows; ++j) LetA(m, j, i, f(j, i));
}

void DemoLinePlot(RealMatrix& x, RealMatrix& y) {
  Fill(x, 25, 16, [](int j, int i) { return 4.8 * j - 0.3 * i; });
  Fill(y, 25, 16, [](int j, int i) { return 0.8 * (i + 20) * std::sin(i * j / 60.0); });
  SetMarkerTypes("1..16", "0");
  SetCurveStyles("1..16", "1");
  SetLabels("Plot(X,Y) Procedure.      Lumaplot 3.0", "Label X", "Label Y");
}

// [SECTION] Special values in every drawing routine

Real Special = 0;
bool SpecialEverywhere = false;
bool SpecialInX = false;

// Y data: value(row, column) unless the special value stands there.
template <typename F>
void FillWithSpecial(RealMatrix& m, std::uint16_t rows, std::uint16_t cols, bool hit, F value) {
  Fill(m, rows, cols, [&](int j, int i) -> Real {
    if (hit && (SpecialEverywhere || (j == 3 && i == 1))) return Special;
    return value(j, i);
  });
}

bool RepeatStep = false;
Real WalkX(std::int32_t t, std::int32_t) {
  if (RepeatStep && t == 10) return std::cos(9 / 20.0);
  if (SpecialInX && (SpecialEverywhere || t == 10)) return Special;
  return std::cos(t / 20.0);
}
Real WalkY(std::int32_t t, std::int32_t) {
  if (RepeatStep && t == 10) return std::sin(9 / 15.0);
  if (!RepeatStep && !SpecialInX && (SpecialEverywhere || t == 10)) return Special;
  return std::sin(t / 15.0);
}
std::int32_t Steps(const void*, std::int32_t) { return 60; }

void RunSpecial(const std::string& routine, const std::string& place) {
  const bool inY = place == "one" || place == "all";
  const bool inX = place == "x";
  const bool inLimit = place == "limit";
  SpecialEverywhere = place == "all";
  SpecialInX = inX;
  RepeatStep = place == "repeat" && routine == "dplot";
  if (!inY && !inX && !inLimit && !RepeatStep) Usage("PLACE is one, all, x, limit or repeat");
  // The same title for every value, so that pictures can be compared.
  SetLabels(routine, "x", "y");

  RealMatrix x, y;
  const auto rising = [](int j, int i) { return j + 0.1 * i; };
  const auto wave = [](int j, int i) { return std::sin(j / 2.0) * i + 3; };
  if (inLimit && routine != "dplot") Axis(0, Special, MissingValue, MissingValue);
  if (routine == "plot") {
    FillWithSpecial(x, 12, 1, inX, rising);
    FillWithSpecial(y, 12, 3, inY, wave);
    Plot(x, y);
  } else if (routine == "pie") {
    FillWithSpecial(y, 6, 1, inY, [](int j, int) { return j; });
    PieChart(y, 1);
  } else if (routine == "bar") {
    FillWithSpecial(y, 4, 3, inY, wave);
    BarChart(y);
  } else if (routine == "hist") {
    FillWithSpecial(y, 40, 1, inY, [](int j, int) { return (j * 7) % 13; });
    Hist(y, 1);
  } else if (routine == "spline") {
    FillWithSpecial(x, 7, 1, inX, rising);
    FillWithSpecial(y, 7, 2, inY, wave);
    PlotSpline(x, y);
  } else if (routine == "dplot") {
    NRowX = NRowY = Steps;
    SubPlot(1, 2, 1);
    InitWindow(-1.5, inLimit ? Special : -1.5, 1.5, 1.5, {1});
    SubPlot(1, 2, 2);
    InitWindow(-2, -2, 2, 2, {2});
    DPlot(WalkX, WalkY);
  } else {
    Usage("ROUTINE is plot, pie, bar, hist, spline or dplot");
  }
}

// [SECTION] Range strings

void RunRanges(const std::string& setter, const std::string& indices, const std::string& values) {
  RealMatrix x, y;
  DemoLinePlot(x, y);
  SetMarkerTypes("1..16", "1..16");
  if (setter == "colors") {
    SetCurveColors(indices, values);
  } else if (setter == "markercolors") {
    SetMarkerColors(indices, values);
  } else if (setter == "styles") {
    SetCurveStyles(indices, values);
  } else if (setter == "widths") {
    SetCurveWidths(indices, values);
  } else if (setter == "markers") {
    SetMarkerTypes(indices, values);
  } else if (setter == "fills") {
    SetFillPatterns(indices, values);
  } else {
    Usage("SETTER is colors, markercolors, styles, widths, markers or fills");
  }
  Plot(x, y);
}

void LimitFileSize() {
  const char* limit = std::getenv("HOSTILE_FILE_SIZE_LIMIT");
  if (limit == nullptr) return;
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit size{std::strtoul(limit, nullptr, 10), RLIM_INFINITY};
  if (setrlimit(RLIMIT_FSIZE, &size) != 0) Usage("cannot limit the file size");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage("no command");
  LimitFileSize();
  const std::string command = argv[1];
  if (command == "plot") {
    RealMatrix x, y;
    DemoLinePlot(x, y);
    Plot(x, y);
  } else if (command == "special" && argc == 5) {
    char* end = nullptr;
    Special = std::strtod(argv[3], &end);
    if (end == argv[3] || *end != '\0') Usage("VALUE is not a number");
    RunSpecial(argv[2], argv[4]);
  } else if (command == "ranges" && argc == 5) {
    RunRanges(argv[2], argv[3], argv[4]);
  } else {
    Usage("unknown command or wrong number of arguments");
  }
  CloseGraphMode();
  EndProgram(0);
}
