// Inputs the fuzzers found for the axis layout, kept as cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/limits.h"
#include "plot_test_support.h"

namespace lumaplot {
namespace {

struct Layout {
  Real Span = 0, Step = 0, First = 0, Last = 0, Factor = 0, Tail = 0;
  int Intervals = 0;
};

Layout RunRange(Real lo, Real hi) {
  Layout r;
  Range(lo, hi, 3, 8, true, true, r.Span, r.Step, r.First, r.Last, r.Factor, r.Tail, r.Intervals);
  return r;
}

// Subnormal spans once gave a tick step of 0, and then 0 / 0 intervals cast to
// an int (undefined behaviour): now they are illegal scaling, like every other
// span that cannot be laid out.
TEST(RangeRegression, SpansTooSmallForATickStepAreIllegalScaling) {
  const Real smallest = std::numeric_limits<Real>::denorm_min();
  struct Case {
    Real Lo, Hi;
  };
  for (const Case c :
       {Case{0.0, 9.8813129168249309e-323}, Case{0.0, 1e-310},
        Case{4.075972618325599e-312, 4.0759978749367112e-312}, Case{-smallest, smallest}}) {
    SCOPED_TRACE(c.Hi);
    const auto result = testing::RunEnding([&] {
      UseKeyScript("Enter");
      RunRange(c.Lo, c.Hi);
    });
    EXPECT_TRUE(result.Exited);
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_NE(result.Stdout.find("* Fatal error * 33 * Range * Illegal scaling parameters"),
              std::string::npos)
        << result.Stdout << result.Stderr;
  }
}

// Ends near the largest real rounded their outer tick to infinity, and the
// infinite span was cast to an int.
TEST(RangeRegression, TicksBeyondTheLargestRealAreIllegalScaling) {
  const auto result = testing::RunEnding([] {
    UseKeyScript("Enter");
    RunRange(-1.7976931347838363e+308, -1.7415152243978717e+308);
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_NE(result.Stdout.find("* Fatal error * 33 * Range * Illegal scaling parameters"),
            std::string::npos)
      << result.Stdout << result.Stderr;
  // Far from the largest real the same width of span is laid out.
  const Layout r = RunRange(-1.79e307, -1.74e307);
  EXPECT_GE(r.Intervals, 1);
  EXPECT_TRUE(std::isfinite(r.Span));
  EXPECT_LE(r.First, -1.79e307 * (1 - 1e-12));  // on the tick at or below lo, within rounding
}

// The smallest spans that still have a normal tick step keep their layout.
TEST(RangeRegression, TinyNormalSpansStillHaveTicks) {
  for (const Real hi : {7.3e-300, 7.3e-305}) {
    SCOPED_TRACE(hi);
    const Layout r = RunRange(0, hi);
    EXPECT_EQ(r.Intervals, 8);
    EXPECT_DOUBLE_EQ(r.Step, hi / 7.3);
    EXPECT_DOUBLE_EQ(r.Last, 8 * r.Step);
    EXPECT_EQ(r.First, 0);
  }
}

}  // namespace
}  // namespace lumaplot
