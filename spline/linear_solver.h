// A dense linear system solver for up to 30 equations: Gaussian elimination
// with partial pivoting and back substitution. The global spline solves its
// moment equations with it.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr int MaxEquations = 30;

// Square matrices and vectors of the solver, counted from 1; only the leading
// n x n block and the first n entries take part.
using LinearVector = OneBased<Real, MaxEquations>;
using LinearMatrix = OneBased<LinearVector, MaxEquations>;

// Absolute values below this count as zero pivots.
inline constexpr Real PivotEpsilon = 1.0e-7;

enum SolveResult : Byte {
  Solved = 0,    // x[1..n] set
  BadSize = 1,   // n < 1, or above MaxEquations (no such system fits the arrays)
  Singular = 2,  // a pivot fell below PivotEpsilon
};

// Solves a x = b for x[1..n]. a and b are taken by value: the caller's arrays
// stay as they are. err receives a SolveResult; x is written only when it is
// Solved. Rules, in this order:
//   - the pivot of column k is the first row i >= k with the largest |a[i, k]|;
//     a row exchange does not test the new pivot's size, but a pivot that
//     stays in place must reach PivotEpsilon;
//   - entries of PivotEpsilon or less below a pivot are left uneliminated;
//   - |a[n, n]| must reach PivotEpsilon after the elimination.
void SolveLinear(std::int16_t n, LinearMatrix a, LinearVector b, LinearVector& x, Byte& err);

}  // namespace lumaplot
