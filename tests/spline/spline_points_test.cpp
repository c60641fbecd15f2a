// The points MakeSplines generates: knots as given, the steps strictly inside
// each segment on the segment's cubic, the last knot at the end, and never a
// point past an array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/spline/global_spline.h"
#include "lumaplot/spline/local_spline.h"
#include "spline/spline_test_support.h"

namespace lumaplot {
namespace {

using testing::BuildSplines;
using testing::Columns;
using testing::HostColumns;
using testing::StoredPoints;

constexpr Real M = MissingValue;

TEST(MakeSplines, LocalWorkedExample) {
  SplineSteps = 4;  // step 0.5
  const HostColumns x = Columns({{0, 1, 2}});
  const HostColumns y = Columns({{0, 1, 0}});
  BuildSplines(x, y);
  // 1 lands on a knot, which is not evaluated: 3 knots + 2 steps.
  EXPECT_EQ(StoredPoints(SplineXPoints, 1), (std::vector<Real>{0, 0.5, 1, 1.5, 2}));
  EXPECT_EQ(StoredPoints(SplineYPoints, 1), (std::vector<Real>{0, 0.625, 1, 0.625, 0}));
  ReleaseSplines();
}

TEST(MakeSplines, GlobalWorkedExample) {
  SplineSteps = 4;
  GlobalSpline = true;
  const HostColumns x = Columns({{0, 1, 2}});
  const HostColumns y = Columns({{0, 1, 0}});
  BuildSplines(x, y);
  EXPECT_DOUBLE_EQ(MomentTable[1][1], -1.2);
  EXPECT_DOUBLE_EQ(MomentTable[1][2], -2.4);
  EXPECT_DOUBLE_EQ(MomentTable[1][3], -1.2);
  const auto ys = StoredPoints(SplineYPoints, 1);
  ASSERT_EQ(ys.size(), 5u);
  EXPECT_DOUBLE_EQ(ys[1], 0.725);
  EXPECT_DOUBLE_EQ(ys[3], 0.725);
  EXPECT_EQ(ys[2], 1);  // the knot itself
  ReleaseSplines();
}

// Different end conditions at the two ends: M_1 = StartMomentRatio M_2 and
// M_N = EndMomentRatio M_(N-1), each end with its own ratio, and the points
// of the end segments on the cubics of those moments.
TEST(MakeSplines, EachEndOfTheGlobalSplineFollowsItsOwnMomentRatio) {
  const struct { Real Start, End; } ratios[] = {{0, 1}, {1, 0}, {0.25, -0.5}};
  for (const auto& r : ratios) {
    SCOPED_TRACE("start " + std::to_string(r.Start) + ", end " + std::to_string(r.End));
    GlobalSpline = true;
    SplineSteps = 8;
    StartMomentRatio = r.Start;
    EndMomentRatio = r.End;
    const std::vector<Real> kx = {0, 1, 2.5, 3, 4}, ky = {0, 2, 1, 3, 0};
    const HostColumns x = Columns({kx});
    const HostColumns y = Columns({ky});
    BuildSplines(x, y);
    const auto& m = MomentTable[1];
    EXPECT_TRUE(std::isfinite(m[2]));
    EXPECT_GT(std::abs(m[2]) + std::abs(m[4]), 0.1);
    EXPECT_NEAR(m[1], r.Start * m[2], 1e-12);
    EXPECT_NEAR(m[5], r.End * m[4], 1e-12);
    // The first step inside the first segment and the last inside the last.
    const auto xs = StoredPoints(SplineXPoints, 1);
    const auto ys = StoredPoints(SplineYPoints, 1);
    const auto cubic = [&](int s, Real at) {
      const Real x0 = kx[s - 1], x1 = kx[s], h = x1 - x0;
      const Real m0 = m[s], m1 = m[s + 1];
      return ((x1 - at) * (x1 - at) * (x1 - at) * m0 + (at - x0) * (at - x0) * (at - x0) * m1) /
                 (6 * h) +
             ((ky[s - 1] - m0 * h * h / 6) * (x1 - at) + (ky[s] - m1 * h * h / 6) * (at - x0)) / h;
    };
    ASSERT_GE(xs.size(), 4u);
    EXPECT_NEAR(ys[1], cubic(1, xs[1]), 1e-12);
    EXPECT_NEAR(ys[ys.size() - 2], cubic(4, xs[xs.size() - 2]), 1e-12);
    ReleaseSplines();
  }
}

// Two curves of the local spline: the slopes kept from one segment to the next
// never reach into the next curve. The second curve is built exactly as it is
// alone.
TEST(MakeSplines, TheSecondLocalCurveUsesOnlyItsOwnKnots) {
  SplineSteps = 12;
  const HostColumns xAlone = Columns({{0, 1, 2, 3}});
  const HostColumns yAlone = Columns({{0, -1, 3, 1}});
  BuildSplines(xAlone, yAlone);
  const auto alone = StoredPoints(SplineYPoints, 1);
  ReleaseSplines();

  // A first curve of three knots ends with the slope at its knot 2 kept: the
  // same knot number as the second curve's first interior knot.
  const HostColumns x = Columns({{0, 1, 2}, {0, 1, 2, 3}});
  const HostColumns y = Columns({{5, 9, 4}, {0, -1, 3, 1}});
  BuildSplines(x, y);
  EXPECT_EQ(StoredPoints(SplineYPoints, 2), alone);
  ReleaseSplines();
}

// Falling X: direction -1, a negative step, points from right to left, and
// the same cubics as the rising knots.
TEST(MakeSplines, FallingXMirrorsRisingX) {
  for (bool global : {false, true}) {
    SCOPED_TRACE(global ? "global" : "local");
    GlobalSpline = global;
    SplineSteps = 8;
    const HostColumns xUp = Columns({{0, 1, 3, 4}});
    const HostColumns yUp = Columns({{0, 2, 1, 3}});
    BuildSplines(xUp, yUp);
    const auto upX = StoredPoints(SplineXPoints, 1);
    const auto upY = StoredPoints(SplineYPoints, 1);
    ReleaseSplines();

    const HostColumns xDown = Columns({{4, 3, 1, 0}});
    const HostColumns yDown = Columns({{3, 1, 2, 0}});
    BuildSplines(xDown, yDown);
    EXPECT_EQ(SplineDirection, -1);
    EXPECT_EQ(SplineStep, -0.5);
    const auto downX = StoredPoints(SplineXPoints, 1);
    const auto downY = StoredPoints(SplineYPoints, 1);
    ReleaseSplines();

    ASSERT_EQ(downX.size(), upX.size());
    for (std::size_t i = 0; i < upX.size(); ++i) {
      const std::size_t j = upX.size() - 1 - i;
      EXPECT_EQ(downX[j], upX[i]) << i;
      EXPECT_NEAR(downY[j], upY[i], 1e-12) << i;
    }
  }
}

// Every curve's points: its knots in order, the abscissas x_s + j * step
// strictly inside each segment, the last knot at the end, at most
// N + SplineSteps - 1 points.
void ExpectPointLayout(const std::vector<Real>& knotsX, const std::vector<Real>& knotsY,
                       int curve) {
  const auto xs = StoredPoints(SplineXPoints, curve);
  const auto ys = StoredPoints(SplineYPoints, curve);
  const std::size_t n = knotsX.size();
  ASSERT_LE(xs.size(), n + SplineSteps - 1);
  const Real step = (knotsX.back() - knotsX.front()) / SplineSteps;
  const Real direction = step > 0 ? 1 : -1;
  std::size_t p = 0;
  for (std::size_t s = 0; s + 1 < n; ++s) {
    ASSERT_LT(p, xs.size());
    EXPECT_EQ(xs[p], knotsX[s]) << "knot " << s + 1;
    EXPECT_EQ(ys[p], knotsY[s]) << "knot " << s + 1;
    Real next = knotsX[s] + step;
    for (++p; p < xs.size() && xs[p] != knotsX[s + 1]; ++p) {
      EXPECT_EQ(xs[p], next) << "point " << p + 1;
      EXPECT_LT(direction * xs[p], direction * knotsX[s + 1]);
      next += step;
    }
  }
  ASSERT_EQ(p, xs.size() - 1);
  EXPECT_EQ(xs.back(), knotsX.back());
  EXPECT_EQ(ys.back(), knotsY.back());
}

TEST(MakeSplines, MissingRowsAreLeftOutAndKnotsStoredAsGiven) {
  SplineSteps = 10;
  // Row 2 lacks X, row 4 lacks Y, row 6 has a Y that is not finite.
  const HostColumns x = Columns({{0, M, 0.7, 1.1, 2.5, 2.9, 3.0}});
  const HostColumns y = Columns({{1, 5, -2, M, 4, NAN, 0.5}});
  BuildSplines(x, y);
  EXPECT_EQ(ValidCount, 4);
  ExpectPointLayout({0, 0.7, 2.5, 3.0}, {1, -2, 4, 0.5}, 1);
  ReleaseSplines();
}

TEST(MakeSplines, TwoKnotsGiveTheStraightChord) {
  for (bool global : {false, true}) {
    SCOPED_TRACE(global ? "global" : "local");
    GlobalSpline = global;
    SplineSteps = 4;
    const HostColumns x = Columns({{1, 2}});
    const HostColumns y = Columns({{3, 5}});
    BuildSplines(x, y);
    if (global) {
      EXPECT_EQ(MomentTable[1][1], 0);
      EXPECT_EQ(MomentTable[1][2], 0);
    }
    const auto xs = StoredPoints(SplineXPoints, 1);
    const auto ys = StoredPoints(SplineYPoints, 1);
    ASSERT_EQ(xs.size(), 5u);
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(ys[i], 3 + 2 * (xs[i] - 1), 1e-12);
    ReleaseSplines();
  }
}

// One X column, three curves: each curve is built from its own valid rows,
// so curves with different missing rows each pass through their own knots.
TEST(MakeSplines, SharedXColumnWithDifferentMissingRows) {
  SplineSteps = 6;
  const HostColumns x = Columns({{0, 1, 2, 3, 4}});
  const HostColumns y = Columns({{0, 1, 0, 1, 0}, {2, M, 3, M, 2}, {M, 5, 4, 6, M}});
  BuildSplines(x, y);
  ExpectPointLayout({0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, 1);
  ExpectPointLayout({0, 2, 4}, {2, 3, 2}, 2);
  ExpectPointLayout({1, 2, 3}, {5, 4, 6}, 3);
  // Curve 3 has its own step from its own range.
  EXPECT_EQ(SplineStep, (3.0 - 1.0) / 6);
  EXPECT_EQ(SplineXColCount(nullptr), 3);
  ReleaseSplines();
}

TEST(MakeSplines, OwnXColumnPerCurve) {
  SplineSteps = 7;
  const HostColumns x = Columns({{0, 1, 2}, {5, 3, 1}});
  const HostColumns y = Columns({{1, 2, 1}, {0, 4, 0}});
  BuildSplines(x, y);
  ExpectPointLayout({0, 1, 2}, {1, 2, 1}, 1);
  ExpectPointLayout({5, 3, 1}, {0, 4, 0}, 2);
  ReleaseSplines();
}

// Exact steps: the bound N + SplineSteps - 1 is reached when no step lands on
// a knot.
TEST(MakeSplines, ReachesTheExactBound) {
  SplineSteps = 4;  // step 1
  const HostColumns x = Columns({{0, 0.5, 4}});
  const HostColumns y = Columns({{0, 1, 0}});
  BuildSplines(x, y);
  EXPECT_EQ(SplineCounts[1], 3 + 4 - 1);
  ExpectPointLayout({0, 0.5, 4}, {0, 1, 0}, 1);
  ReleaseSplines();
}

// Rounding in the repeated addition of the step: at 1000 + 0.3 k every
// segment is a whole number of steps and each gets one point more than in
// exact arithmetic, which fills the spare slot of an array with as many rows
// as knots (the sanitizer build checks every write).
TEST(MakeSplines, RoundingFillsTheSpareSlot) {
  SplineSteps = 27;
  const HostColumns x = Columns({{1000, 1000.3, 1000.6, 1000.9}});
  const HostColumns y = Columns({{0, 1, 0, 1}});
  BuildSplines(x, y);
  EXPECT_EQ(SplineCounts[1], 4 + 27);
  EXPECT_EQ(SplineXPoints[1][SplineCounts[1] - 1], 1000.9);
  ReleaseSplines();
}

// Abscissas so large that the rounded steps fall short of the knots: the
// literal loop would run 18 points past the array (at 1e14) or never end (at
// 1e16, where adding the step changes nothing). The curve stops at its
// array's end, keeping room for the knots still to come.
TEST(MakeSplines, StepsBelowTheAbscissasResolutionStayInTheArray) {
  const std::vector<std::vector<Real>> knots = {{1e14, 1e14 + 1, 1e14 + 1.1},
                                                {1e16, 1e16 + 2, 1e16 + 4}};
  SplineSteps = 50;
  for (const auto& k : knots) {
    SCOPED_TRACE(k[0]);
    const HostColumns x = Columns({k});
    const HostColumns y = Columns({{0, 1, 0}});
    BuildSplines(x, y);
    EXPECT_LE(SplineCounts[1], 3 + 50);
    const auto xs = StoredPoints(SplineXPoints, 1);
    EXPECT_EQ(xs.front(), k[0]);
    EXPECT_NE(std::find(xs.begin(), xs.end(), k[1]), xs.end()) << "the middle knot is kept";
    EXPECT_EQ(xs.back(), k[2]);
    ReleaseSplines();
  }
}

TEST(MakeSplines, ThirtyValidKnotsMakeAGlobalSpline) {
  GlobalSpline = true;
  std::vector<Real> xs, ys;
  for (int k = 1; k <= 34; ++k) {
    xs.push_back(k % 8 == 0 ? M : k);  // 4 missing rows
    ys.push_back(std::sin(k));
  }
  const HostColumns x = Columns({xs});
  const HostColumns y = Columns({ys});
  BuildSplines(x, y);
  EXPECT_EQ(ValidCount, 30);
  ReleaseSplines();
}

TEST(MakeSplines, CollinearKnotsHaveZeroMoments) {
  GlobalSpline = true;
  const HostColumns x = Columns({{0, 1, 3, 4, 7}});
  const HostColumns y = Columns({{1, 3, 7, 9, 15}});
  BuildSplines(x, y);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(MomentTable[1][k], 0, 1e-14) << k;
  ReleaseSplines();
}

}  // namespace
}  // namespace lumaplot
