/*
 * Finds a curve's second derivatives at its knots from a linear system, then evaluates the cubic
 * between two knots with them. MakeMoments must have run for CurveCol before GlobalSegment, which
 * loads two moments into shared globals. The returned GlobalCubic reads these and the segment's
 * end points, so only one segment is current at a time.
 */
#include "lumaplot/spline/global_spline.h"

#include "lumaplot/screen/errors.h"

namespace lumaplot {

void MakeMoments() {
  const std::int32_t n = ValidCount;
  if (n > MaxGlobalKnots) NewError(true, "PlotSpline", "", ErrTooManyDots);

  LinearMatrix a{};
  LinearVector b{};
  // With two knots this loop does not run, and the two end rows alone form the system.
  for (std::int32_t i = 2; i <= n - 1; ++i) {
    const Real h1 = KnotX(i) - KnotX(i - 1);
    const Real h2 = KnotX(i + 1) - KnotX(i);
    a[i][i - 1] = h1 / 6;
    a[i][i] = (h1 + h2) / 3;
    a[i][i + 1] = h2 / 6;
    b[i] = (KnotY(i + 1) - KnotY(i)) / h2 - (KnotY(i) - KnotY(i - 1)) / h1;
  }
  a[1][1] = 1;
  a[1][2] = -StartMomentRatio;
  b[1] = 0;
  a[n][n] = 1;
  a[n][n - 1] = -EndMomentRatio;
  b[n] = 0;

  Byte err = Solved;
  SolveLinear(static_cast<std::int16_t>(n), a, b, MomentTable[CurveCol], err);
  if (err != Solved) NewError(true, "PlotSpline", "", ErrNoGlobalSpline);
}

Real GlobalCubic(Real x) {
  const Real h = SegmentX1 - SegmentX0;
  const Real cubic = ((SegmentX1 - x) * (SegmentX1 - x) * SegmentM0 * (SegmentX1 - x) +
                      (x - SegmentX0) * (x - SegmentX0) * SegmentM1 * (x - SegmentX0)) /
                     6 / h;
  // Subtracting M h h / 6 makes the curve meet its knots: at x = SegmentX0 the cubic part adds
  // exactly that amount back, leaving SegmentY0.
  const Real linear = ((SegmentY0 - SegmentM0 * h * h / 6) * (SegmentX1 - x) +
                       (SegmentY1 - SegmentM1 * h * h / 6) * (x - SegmentX0)) /
                      h;
  return cubic + linear;
}

SplineEvaluator GlobalSegment(std::int32_t s) {
  SegmentM0 = MomentTable[CurveCol][s];
  SegmentM1 = MomentTable[CurveCol][s + 1];
  return GlobalCubic;
}

}  // namespace lumaplot
