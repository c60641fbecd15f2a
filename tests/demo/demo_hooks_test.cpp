// The demonstration's hooks: year labels, the row count of the dynamic page and
// the two walk functions with their running sums and colour steps.
#include "demo/demo_hooks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lumaplot/plot/attributes.h"

namespace lumaplot {
namespace {

TEST(YearLabel, IsTheYearOfTheRowWithoutBlanks) {
  const struct {
    std::int32_t K;
    const char* Label;
  } cases[] = {{1, "1989"}, {7, "1995"}, {14, "2002"}, {0, "1988"}, {-1989, "-1"}, {-2000, "-12"}};
  for (const auto& c : cases) EXPECT_EQ(YearLabel(c.K), c.Label) << c.K;
}

TEST(DemoRows, Is500WhateverItIsGiven) {
  int anything = 0;
  for (const void* data :
       {static_cast<const void*>(nullptr), static_cast<const void*>(&anything)}) {
    for (std::int32_t col : {0, 1, 4, 17, -3}) EXPECT_EQ(DemoRows(data, col), 500);
  }
}

Real Heading(std::int32_t t, std::int32_t n) {
  return TurnRate[n] * t + SwingDepth[n] * std::sin(SwingRate[n] * t);
}

TEST(WalkFunctions, SumsAccumulateAndAreNeverReset) {
  const Real step = std::sin(0.75 + 0.75 * std::sin(1.75));
  EXPECT_DOUBLE_EQ(WalkXFunction(1, 1), step);
  EXPECT_DOUBLE_EQ(WalkXFunction(1, 1), 2 * step);  // the same step again

  EXPECT_DOUBLE_EQ(WalkYFunction(1, 1), std::cos(0.75 + 0.75 * std::sin(1.75)));
  EXPECT_DOUBLE_EQ(WalkYFunction(3, 4), std::cos(2.0 * 3 + 3.14 * std::sin(1.57 * 3)));

  // Each function has sums of its own.
  EXPECT_DOUBLE_EQ(WalkXFunction(2, 2), std::sin(Heading(2, 2)));
  EXPECT_DOUBLE_EQ(WalkXFunction(5, 3), std::sin(Heading(5, 3)));
  EXPECT_DOUBLE_EQ(WalkX[1], 2 * step);

  // Unit steps: each pair of calls moves the walk by a distance of 1.
  for (std::int32_t n = 1; n <= WalkCount; ++n) {
    for (std::int32_t t = 10; t < 20; ++t) {
      const Real x0 = WalkX[n], y0 = WalkY[n];
      const Real x1 = WalkXFunction(t, n), y1 = WalkYFunction(t, n);
      EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0), 1.0, 1e-12);
    }
  }
}

TEST(WalkFunctions, YFunctionMovesTheCurveColourEvery50Steps) {
  const struct {
    std::int32_t T, N;
    Byte Color;
  } cases[] = {{1, 1, 2}, {49, 1, 2},   {50, 1, 3},   {99, 1, 3},  {100, 1, 4}, {1, 2, 3},
               {1, 4, 5}, {500, 4, 15}, {550, 1, 13}, {700, 1, 1}, {749, 1, 1}, {750, 1, 2}};
  for (const auto& c : cases) {
    SetCurveColors("1..100", "0");
    WalkYFunction(c.T, c.N);
    for (std::int32_t curve = 1; curve <= 5; ++curve) {
      EXPECT_EQ(CurveColor(curve), curve == c.N ? c.Color : 0)
          << "t " << c.T << ", function " << c.N << ", curve " << curve;
    }
  }
}

}  // namespace
}  // namespace lumaplot
