#include "lumaplot/spline/linear_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumaplot {
namespace {

using Rows = std::vector<std::vector<Real>>;

LinearMatrix MatrixOf(const Rows& rows) {
  LinearMatrix a{};
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j) a[i + 1][j + 1] = rows[i][j];
  return a;
}

LinearVector VectorOf(const std::vector<Real>& values) {
  LinearVector v{};
  for (std::size_t i = 0; i < values.size(); ++i) v[i + 1] = values[i];
  return v;
}

struct SolveCase {
  const char* Name;
  Rows A;
  std::vector<Real> B;
  Byte Err;
  std::vector<Real> X;  // expected, exact (or within 1e-12 of it when Near)
  bool Near = false;
};

TEST(SolveLinear, Cases) {
  const SolveCase cases[] = {
      {"one equation", {{2}}, {3}, Solved, {1.5}},
      {"one equation, pivot below 1e-7", {{0.00000005}}, {1}, Singular, {}},
      {"zero first pivot needs a row exchange",
       {{0, 2, 1}, {1, 1, 1}, {2, 1, 3}},
       {5, 5, 12},
       Solved,
       {1, 1, 3},
       true},
      {"dependent rows", {{1, -1}, {-1, 1}}, {0, 0}, Singular, {}},
      // Both rows tie at 0 in column 1: the first row keeps the pivot, which
      // is too small (a later row taking it would divide by 0 in x1).
      {"a zero column: the first row wins the tie", {{0, 1}, {0, 2}}, {1, 2}, Singular, {}},
      {"a zero column of three rows", {{0, 1, 0}, {0, 0, 1}, {0, 2, 3}}, {1, 2, 3}, Singular, {}},
      // An entry of 1e-7 or less below the pivot is not eliminated: x2 is
      // taken from its row alone (exactly 1, not 1 - 5e-8).
      {"small entries stay in place", {{1, 0}, {0.00000005, 1}}, {1, 1}, Solved, {1, 1}},
      // The larger entry is moved up without a size test of its own ...
      {"an exchanged pivot is not size-tested",
       {{0.00000002, 1}, {0.00000005, 3}},
       {1, 2},
       Solved,
       {-2e7, 1},
       true},
      // ... but a pivot that stays in place must reach 1e-7.
      {"a pivot in place must reach 1e-7",
       {{0.00000005, 1}, {0.00000002, 3}},
       {1, 2},
       Singular,
       {}},
      {"last pivot below 1e-7 after elimination", {{1, 1}, {1, 1.00000005}}, {2, 2}, Singular, {}},
      // The moment equations of the knots (0, 0), (1, 1), (2, 0).
      {"moment system",
       {{1, -0.5, 0}, {1.0 / 6, 2.0 / 3, 1.0 / 6}, {0, -0.5, 1}},
       {0, -2, 0},
       Solved,
       {-1.2, -2.4, -1.2},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const LinearMatrix a = MatrixOf(c.A);
    const LinearVector b = VectorOf(c.B);
    LinearMatrix aCopy = a;
    LinearVector bCopy = b;
    LinearVector x{};
    x[1] = 99;  // untouched unless solved
    Byte err = 77;
    SolveLinear(static_cast<std::int16_t>(c.A.size()), aCopy, bCopy, x, err);
    EXPECT_EQ(err, c.Err);
    EXPECT_EQ(aCopy, a);
    EXPECT_EQ(bCopy, b);
    if (c.Err != Solved) {
      EXPECT_EQ(x[1], 99);
      continue;
    }
    for (std::size_t i = 0; i < c.X.size(); ++i) {
      if (c.Near) {
        EXPECT_NEAR(x[i + 1], c.X[i], 1e-12 * std::max(1.0, std::fabs(c.X[i]))) << "x" << i + 1;
      } else {
        EXPECT_EQ(x[i + 1], c.X[i]) << "x" << i + 1;
      }
    }
  }
}

TEST(SolveLinear, SizesOutsideOneTo30AreRefusedWithErr1) {
  for (int n : {0, -1, 31, 32767}) {
    SCOPED_TRACE(n);
    LinearMatrix a{};
    a[1][1] = 1;
    LinearVector b{}, x{};
    Byte err = 0;
    SolveLinear(static_cast<std::int16_t>(n), a, b, x, err);
    EXPECT_EQ(err, BadSize);
  }
}

// A full 30 x 30 system: the residual of the solution is small.
TEST(SolveLinear, Solves30EquationsWithSmallResidual) {
  LinearMatrix a{};
  LinearVector b{};
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<Real>((seed >> 8) % 2001) / 1000.0 - 1.0;
  };
  for (int i = 1; i <= 30; ++i) {
    for (int j = 1; j <= 30; ++j) a[i][j] = next();
    b[i] = next();
  }
  LinearVector x{};
  Byte err = 1;
  SolveLinear(30, a, b, x, err);
  ASSERT_EQ(err, Solved);
  for (int i = 1; i <= 30; ++i) {
    Real sum = 0;
    for (int j = 1; j <= 30; ++j) sum += a[i][j] * x[j];
    EXPECT_NEAR(sum, b[i], 1e-9) << "row " << i;
  }
}

}  // namespace
}  // namespace lumaplot
