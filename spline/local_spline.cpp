#include "lumaplot/spline/local_spline.h"

#include <cmath>

namespace lumaplot {
namespace {

Real ChordSlope(std::int32_t k1, std::int32_t k2) {
  return (KnotY(k2) - KnotY(k1)) / (KnotX(k2) - KnotX(k1));
}

// The slope at an interior knot is the right slope of one segment and the
// left slope of the next: the last one is kept for the next segment of the
// same curve (a curve starts at segment 1).
std::int32_t KeptKnot = 0;
Real KeptSlope = 0;

// TangentSlope at knot k from knots k - 1, k, k + 1.
Real KnotSlope(std::int32_t k) {
  if (k != KeptKnot) {
    KeptSlope =
        TangentSlope(KnotX(k - 1), KnotY(k - 1), KnotX(k), KnotY(k), KnotX(k + 1), KnotY(k + 1));
    KeptKnot = k;
  }
  return KeptSlope;
}

}  // namespace

Real TangentSlope(Real x1, Real y1, Real x2, Real y2, Real x3, Real y3) {
  const Real q = std::sqrt(((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)) /
                           ((x3 - x2) * (x3 - x2) + (y3 - y2) * (y3 - y2)));
  return ((y3 - y2) * q + y2 - y1) / ((x3 - x2) * q + x2 - x1);
}

void HermiteCoeffs(Real x1, Real y1, Real x2, Real y2, Real m1, Real m2) {
  CubicA = (((m1 + m2) / 2 - (y2 - y1) / (x2 - x1)) / (x2 - x1) / (x2 - x1)) * 2;
  CubicB = ((m2 - m1) / 2) / (x2 - x1) - 1.5 * CubicA * (x1 + x2);
  CubicC = m1 - 3 * CubicA * x1 * x1 - 2 * CubicB * x1;
  CubicD = y1 - CubicA * x1 * x1 * x1 - CubicB * x1 * x1 - CubicC * x1;
}

Real LocalCubic(Real x) {
  const Real x2 = x * x;
  return x2 * CubicA * x + x2 * CubicB + CubicC * x + CubicD;
}

SplineEvaluator LocalSegment(std::int32_t s) {
  const std::int32_t n = ValidCount;
  if (s == 1) KeptKnot = 0;
  Real left = 0;
  Real right = 0;
  if (n == 2) {
    // One segment with no neighbour at either end: the straight chord.
    left = right = ChordSlope(1, 2);
  } else if (s == 1) {
    left = ChordSlope(1, 2);
    right = KnotSlope(2);
  } else if (s == n - 1) {
    left = KnotSlope(n - 1);
    right = ChordSlope(n - 1, n);
  } else {
    left = KnotSlope(s);
    right = KnotSlope(s + 1);
  }
  HermiteCoeffs(SegmentX0, SegmentY0, SegmentX1, SegmentY1, left, right);
  return LocalCubic;
}

}  // namespace lumaplot
