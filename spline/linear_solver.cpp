#include "lumaplot/spline/linear_solver.h"

#include <cmath>
#include <utility>

namespace lumaplot {
namespace {

struct System {
  int N;
  LinearMatrix& A;
  LinearVector& B;
  Byte& Err;
};

// n < 1 is refused; one equation is a single division.
bool SolveSingle(System& s, LinearVector& x) {
  if (s.N < 1) {
    s.Err = BadSize;
    return true;
  }
  if (s.N > 1) return false;
  if (std::fabs(s.A[1][1]) < PivotEpsilon) {
    s.Err = Singular;
  } else {
    x[1] = s.B[1] / s.A[1][1];
  }
  return true;
}

void SwapRows(System& s, int p, int k) {
  std::swap(s.A[p], s.A[k]);  // all 30 entries
  std::swap(s.B[p], s.B[k]);
}

void ChoosePivot(System& s, int k) {
  int p = k;
  for (int i = k + 1; i <= s.N; ++i) {
    if (std::fabs(s.A[i][k]) > std::fabs(s.A[p][k])) p = i;  // strictly: the first row wins ties
  }
  if (p != k) {
    SwapRows(s, p, k);
  } else if (std::fabs(s.A[k][k]) < PivotEpsilon) {
    s.Err = Singular;
  }
}

// Row i := row k * f + row i, right-hand side alike.
void AddRowMultiple(System& s, int i, int k, Real f) {
  for (int j = 1; j <= s.N; ++j) s.A[i][j] = s.A[k][j] * f + s.A[i][j];
  s.B[i] = s.B[k] * f + s.B[i];
}

void Eliminate(System& s) {
  for (int k = 1; k <= s.N - 1 && s.Err == Solved; ++k) {
    ChoosePivot(s, k);
    if (s.Err == Singular) break;
    for (int i = k + 1; i <= s.N; ++i) {
      if (std::fabs(s.A[i][k]) > PivotEpsilon) AddRowMultiple(s, i, k, -s.A[i][k] / s.A[k][k]);
    }
  }
}

void BackSubstitute(System& s, LinearVector& x) {
  for (int i = s.N; i >= 1; --i) {
    Real sum = 0;
    for (int j = i + 1; j <= s.N; ++j) sum = s.A[i][j] * x[j] + sum;
    x[i] = (s.B[i] - sum) / s.A[i][i];
  }
}

}  // namespace

void SolveLinear(std::int16_t n, LinearMatrix a, LinearVector b, LinearVector& x, Byte& err) {
  err = Solved;
  if (n > MaxEquations) {  // not indexable: refused rather than read past the arrays
    err = BadSize;
    return;
  }
  System s{n, a, b, err};
  if (SolveSingle(s, x)) return;
  Eliminate(s);
  if (err == Solved && std::fabs(a[n][n]) < PivotEpsilon) err = Singular;
  if (err == Solved) BackSubstitute(s, x);
}

}  // namespace lumaplot
