#include "lumaplot/spline/local_spline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumaplot {
namespace {

struct SlopeCase {
  const char* Name;
  Real X1, Y1, X2, Y2, X3, Y3;
  Real Slope;
};

TEST(TangentSlope, BisectsTheChords) {
  const SlopeCase cases[] = {
      {"flat peak", 0, 0, 1, 1, 2, 0, 0.0},
      {"halfway between 45 and 0 degrees", 0, 0, 1, 1, 3, 1, std::tan(M_PI / 8)},
      {"collinear knots keep the chord", 0, 1, 1, 3, 4, 9, 2.0},
      {"unequal chords, right angle", 0, 0, 1, 1, 3, -1, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_NEAR(TangentSlope(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3), c.Slope, 1e-15);
    // Knots listed the other way round give the same slope.
    EXPECT_NEAR(TangentSlope(c.X3, c.Y3, c.X2, c.Y2, c.X1, c.Y1), c.Slope, 1e-15);
  }
}

TEST(HermiteCoeffs, WorkedExample) {
  // First segment of the knots (0, 0), (1, 1), (2, 0): end slopes 1 and 0.
  HermiteCoeffs(0, 0, 1, 1, 1, 0);
  EXPECT_EQ(CubicA, -1);
  EXPECT_EQ(CubicB, 1);
  EXPECT_EQ(CubicC, 1);
  EXPECT_EQ(CubicD, 0);
  EXPECT_EQ(LocalCubic(0.5), 0.625);
}

TEST(HermiteCoeffs, CollinearKnotsGiveAStraightLine) {
  HermiteCoeffs(1, 3, 4, 9, 2, 2);
  EXPECT_EQ(CubicA, 0);
  EXPECT_EQ(CubicB, 0);
  EXPECT_NEAR(LocalCubic(2.5), 6, 1e-14);
}

// p(x1) = y1, p'(x1) = m1, p'(x2) = m2 and p(x2) = y2, over segments away from
// the origin and with falling x.
TEST(HermiteCoeffs, MeetsItsEndConditions) {
  struct Segment {
    Real X1, Y1, X2, Y2, M1, M2;
  };
  const Segment segments[] = {
      {2, -1, 3.5, 4, 0.3, -2}, {-7, 0.5, -6.25, 0.75, 5, 5}, {10, 2, 9, 1, -1, 0.5}};
  for (const auto& s : segments) {
    SCOPED_TRACE(s.X1);
    HermiteCoeffs(s.X1, s.Y1, s.X2, s.Y2, s.M1, s.M2);
    auto slope = [](Real x) { return 3 * CubicA * x * x + 2 * CubicB * x + CubicC; };
    EXPECT_NEAR(LocalCubic(s.X1), s.Y1, 1e-10);
    EXPECT_NEAR(LocalCubic(s.X2), s.Y2, 1e-10);
    EXPECT_NEAR(slope(s.X1), s.M1, 1e-10);
    EXPECT_NEAR(slope(s.X2), s.M2, 1e-10);
  }
}

}  // namespace
}  // namespace lumaplot
