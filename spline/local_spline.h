// The local spline: each segment between neighbouring knots is a cubic Hermite
// segment through its two knots, with the slope at an interior knot along the
// bisector of the chords to its neighbours and the chord's slope at the ends.
// Moving one knot changes the curve only near it; no equations are solved.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"
#include "lumaplot/spline/spline_plot.h"

namespace lumaplot {

// The current segment's cubic, in powers of x itself:
//   p(x) = CubicA x^3 + CubicB x^2 + CubicC x + CubicD
inline Real CubicA = 0, CubicB = 0, CubicC = 0, CubicD = 0;

// The slope at the middle point P2 of three points: the slope of
// (P2 - P1) + q (P3 - P2) with q = |P2 - P1| / |P3 - P2|, which is |P2 - P1|
// times the sum of the chords' unit vectors. Measured in data units.
Real TangentSlope(Real x1, Real y1, Real x2, Real y2, Real x3, Real y3);

// Sets CubicA..CubicD to the cubic with p(x1) = y1, p'(x1) = m1, p'(x2) = m2
// (and p(x2) = y2 in exact arithmetic); with d = x2 - x1:
//   A = (((m1 + m2) / 2 - (y2 - y1) / d) / d / d) * 2
//   B = ((m2 - m1) / 2) / d - 1.5 A (x1 + x2)
//   C = m1 - 3 A x1 x1 - 2 B x1
//   D = y1 - A x1 x1 x1 - B x1 x1 - C x1
void HermiteCoeffs(Real x1, Real y1, Real x2, Real y2, Real m1, Real m2);

// The current cubic at x, summed as x^2 A x + x^2 B + C x + D.
Real LocalCubic(Real x);

// Prepares segment s (1..ValidCount - 1, between knots s and s + 1) of the
// curve being built: its end slopes (the chord at a curve end, TangentSlope
// inside; a curve of two knots is the straight chord) and HermiteCoeffs over
// SegmentX0..SegmentY1. Returns LocalCubic.
SplineEvaluator LocalSegment(std::int32_t s);

}  // namespace lumaplot
