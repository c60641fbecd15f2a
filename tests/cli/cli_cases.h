// The data of the command's tests, made by formula so that the test (which
// writes it as text for lumaplot) and the reference host program (which puts
// it in RealMatrix through the library's own adapters) hold the very same
// values. Rows and columns count from 1.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace lumaplot::testing::cli {

// "wave": 25 rows, X and three curves; row 7 of curve 2 and row 12's X are
// missing.
inline constexpr int WaveRows = 25;
inline constexpr int WaveCurves = 3;
inline bool WaveMissing(int row, int col) {
  return (row == 7 && col == 2) || (row == 12 && col == 0);
}
inline double WaveX(int row) { return 0.3 * row - 0.1; }
inline double WaveY(int row, int col) {
  const double x = WaveX(row);
  switch (col) {
    case 1:
      return std::sin(x);
    case 2:
      return 0.5 * std::cos(1.3 * x) + 0.2;
    default:
      return (row % 7) * 0.25 - 0.75;
  }
}

// "knots": 8 rows, X rising, two curves, for the splines.
inline constexpr int KnotRows = 8;
inline double KnotsX(int row) { return row * row * 0.5; }
inline double KnotsY(int row, int col) {
  return col == 1 ? std::sin(row * 0.9) * 3 : (row % 3) - 1.0;
}

// "fruit": 5 years (the labels), three series.
inline constexpr int FruitRows = 5;
inline constexpr int FruitSeries = 3;
inline double FruitValue(int row, int col) { return ((row * 7 + col * 5) % 11) + col; }
inline int FruitYear(int row) { return 1988 + row; }

// "sample": 600 values spread like a bell, with a row number column before them.
inline constexpr int SampleRows = 600;
inline double SampleValue(int row) {
  unsigned s = static_cast<unsigned>(row) * 2654435761u;
  double sum = 0;
  for (int k = 0; k < 6; ++k) {
    s = s * 1103515245u + 12345u;
    sum += static_cast<double>((s >> 8) & 0xFFFF) / 65536.0;
  }
  return (sum - 3) * 4;
}

// "big": ten million rows of one digit each, plotted against the row number
// (one million in the sanitizer build, where ten would take a minute).
#ifdef LUMAPLOT_SANITIZED
inline constexpr int BigRows = 1'000'000;
#else
inline constexpr int BigRows = 10'000'000;
#endif
inline int BigValue(int row) { return (row * 7 + row / 1000) % 10; }

inline std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace lumaplot::testing::cli
