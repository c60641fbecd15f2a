// The global spline: one cubic spline through all valid knots of a curve, with
// continuous slope and second derivative, described by its second derivatives
// at the knots (the moments). The moment equations are solved by SolveLinear.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"
#include "lumaplot/spline/linear_solver.h"
#include "lumaplot/spline/spline_plot.h"

namespace lumaplot {

// A curve of the global spline has at most this many valid knots.
inline constexpr int MaxGlobalKnots = MaxEquations;

// Row c holds the moments M_1..M_N of curve c; entries beyond N are unused.
inline OneBased<LinearVector, MaxSplineCurves> MomentTable{};

// The moments at the current segment's first and second knot.
inline Real SegmentM0 = 0, SegmentM1 = 0;

// Solves the moments of the curve being built into MomentTable[CurveCol]. With
// h1 = x_i - x_(i-1), h2 = x_(i+1) - x_i the rows i = 2..N-1 are
//   h1/6 M_(i-1) + (h1 + h2)/3 M_i + h2/6 M_(i+1)
//       = (y_(i+1) - y_i) / h2 - (y_i - y_(i-1)) / h1
// and the end rows M_1 - StartMomentRatio M_2 = 0, M_N - EndMomentRatio
// M_(N-1) = 0. Fatal from "PlotSpline": 19 "Too many dots for global spline"
// for more than 30 knots (before anything is set up), 20 "Impossible to make
// global spline" when the solver fails.
void MakeMoments();

// The current segment at x, with h = SegmentX1 - SegmentX0:
//   ((X1 - x)^2 M0 (X1 - x) + (x - X0)^2 M1 (x - X0)) / 6 / h
//   + ((Y0 - M0 h h / 6) (X1 - x) + (Y1 - M1 h h / 6) (x - X0)) / h
Real GlobalCubic(Real x);

// Takes segment s's two moments from MomentTable[CurveCol]; returns GlobalCubic.
SplineEvaluator GlobalSegment(std::int32_t s);

}  // namespace lumaplot
