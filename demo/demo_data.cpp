/*
 * Fills the demonstration's matrices from formulas in row and column or from random draws.
 * MakeLineData must run before MakeSplineData, which frees DemoX and DemoY and makes them again
 * smaller. Random fills share one sequence, so their order decides their values.
 */
#include "demo/demo_data.h"

#include <cmath>

#include "demo/demo_random.h"

namespace lumaplot {
namespace {

// The loop order of every fill: columns outside, rows inside.
template <typename Element>
void FillColumnsThenRows(RealMatrix& m, Element element) {
  const std::uint16_t cols = ACol(m);
  const std::uint16_t rows = ARow(m);
  for (std::uint16_t i = 1; i <= cols; ++i) {
    for (std::uint16_t j = 1; j <= rows; ++j) LetA(m, j, i, element(j, i));
  }
}

}  // namespace

void MakeLineData() {
  MakeArray(DemoX, LineRows, LineCols);
  MakeArray(DemoY, LineRows, LineCols);
  const std::uint16_t cols = ACol(DemoX);
  const std::uint16_t rows = ARow(DemoY);
  for (std::uint16_t i = 1; i <= cols; ++i) {
    for (std::uint16_t j = 1; j <= rows; ++j) {
      LetA(DemoX, j, i, 4.8 * j - 0.3 * i);
      // The product i * j is taken in int, at most 16 * 25 = 400, and only then converted.
      LetA(DemoY, j, i, 0.8 * (i + 20) * std::sin(static_cast<Real>(i * j) / 60.0));
    }
  }
}

void MakeChartData() {
  MakeArray(BarData, BarRows, BarCols);
  MakeArray(PieData, PieRows, PieCols);
  MakeArray(HistData, HistRows, HistCols);
  // BarData draws nothing, so PieData gets the first 14 * 5 = 70 numbers after this seeding and
  // HistData the next 200.
  Randomize();
  FillColumnsThenRows(BarData, [](int j, int i) { return 7.3 * j / i; });
  FillColumnsThenRows(PieData, [](int, int) { return 10 * Random(); });
  // (j - 20) * i in integers first, so row 20 is exactly 0 and rows 1..19 are
  // not positive whatever r is.
  FillColumnsThenRows(HistData, [](int j, int i) { return Random() * ((j - 20) * i); });
}

void MakeSplineData() {
  FreeA(DemoX);
  FreeA(DemoY);
  MakeArray(DemoX, SplineDataRows, SplineDataCols);
  MakeArray(DemoY, SplineDataRows, SplineDataCols);
  // With a fixed seed this restarts the sequence PieData began with, so DemoY(1, 1) is then half
  // of PieData(1, 1).
  Randomize();
  const std::uint16_t cols = ACol(DemoX);
  const std::uint16_t rows = ARow(DemoY);
  for (std::uint16_t i = 1; i <= cols; ++i) {
    for (std::uint16_t j = 1; j <= rows; ++j) {
      LetA(DemoX, j, i, 0.689 * j);
      LetA(DemoY, j, i, 5 * Random());
    }
  }
}

}  // namespace lumaplot
