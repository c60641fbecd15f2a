#include "lumaplot/plot/limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/utils.h"
#include "plot_test_support.h"

namespace lumaplot {
namespace {

using testing::Columns;
using testing::HostColumnCount;
using testing::HostColumns;
using testing::HostElement;
using testing::HostRowCount;
using testing::RunEnding;

// Marks an absent cell in the data tables and, as the starting min or max, a limit that is still
// to be found.
constexpr Real M = MissingValue;
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

// [SECTION] RoundToStep

struct RoundCase {
  Real V;
  int Step;
  // RoundDown goes toward minus infinity and RoundUp toward plus infinity, not toward zero: -1.5
  // gives -2 and -1.
  int Dir;
  int Expected;
};

// The tolerance grows with the step: for step 2 it is 0.002, so 4.0015 rounded up stays at 4 while
// 4.0021 goes on to 6.
TEST(RoundToStep, SmallestOrLargestMultipleBeyondWithTolerance) {
  const RoundCase cases[] = {
      {0.3, 1, RoundDown, 0},
      {0.3, 1, RoundUp, 1},
      {7.3, 1, RoundUp, 8},
      {7.3, 2, RoundUp, 8},
      {7.3, 5, RoundUp, 10},
      {7.3, 5, RoundDown, 5},
      {-1.5, 1, RoundDown, -2},
      {-1.5, 1, RoundUp, -1},
      {1.5, 1, RoundDown, 1},
      {1.5, 1, RoundUp, 2},
      {-3, 2, RoundDown, -4},
      {-3, 2, RoundUp, -2},
      {2.5, 5, RoundUp, 5},
      {10, 5, RoundUp, 10},
      {10, 5, RoundDown, 10},
      // An integer within step * 0.001 of v counts as v itself.
      {3.0009, 1, RoundUp, 3},
      {2.9991, 1, RoundDown, 3},
      {3.0011, 1, RoundUp, 4},
      {4.0015, 2, RoundUp, 4},
      {4.0021, 2, RoundUp, 6},
      {-0.9999999999, 1, RoundDown, -1},
      {0, 5, RoundDown, 0},
      {0, 5, RoundUp, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "v " << c.V << " step " << c.Step << " dir " << c.Dir);
    EXPECT_EQ(RoundToStep(c.V, Byte(c.Step), c.Dir), c.Expected);
  }
}

// Even for infinities and NaN the result has to be a multiple of the step, because callers count
// ticks with it.
TEST(RoundToStep, ValuesBeyondThirtyTwoBitsSaturateWithoutOverflow) {
  for (Real v : {1e12, -1e12, Inf, -Inf, NaN}) {
    SCOPED_TRACE(v);
    for (int m : {1, 2, 5}) {
      const std::int32_t up = RoundToStep(v, Byte(m), RoundUp);
      const std::int32_t down = RoundToStep(v, Byte(m), RoundDown);
      EXPECT_EQ(up % m, 0);
      EXPECT_EQ(down % m, 0);
      // The conversion to Real comes before the absolute value, since the magnitude of the
      // smallest 32-bit integer does not fit in 32 bits. The spare 5 equals the largest step
      // tried.
      EXPECT_LE(std::abs(Real(up)), 2.0e9 + 5);
    }
  }
}

// [SECTION] Range

struct RangeCase {
  const char* Name;
  Real Lo, Hi;
  int MaxIntervals;
  // True moves that end of the axis out to a tick. False leaves it at the data value, with the
  // outermost tick inside the data.
  bool MinOnTick, MaxOnTick;
  Real FirstTick, LastTick, Step;
  int Intervals;
  // Span is the length of the whole axis and Tail the part beyond the last tick. For 0.3..7.3 with
  // min off its tick, the axis runs from 0.3 to 8: Span 7.7, Tail 0.
  Real Span, Tail, Factor;
};

struct RangeResult {
  Real Span = 0, Step = 0, FirstTick = 0, LastTick = 0, Factor = 0, Tail = 0;
  int Intervals = 0;
};

// The defaults put both ends on ticks and allow 3 label digits. maxIntervals is narrowed to a
// Byte, so it has to fit in one.
RangeResult RunRange(Real lo, Real hi, int maxIntervals, bool minOnTick = true,
                     bool maxOnTick = true, Real digits = 3) {
  RangeResult r;
  Range(lo, hi, digits, Byte(maxIntervals), minOnTick, maxOnTick, r.Span, r.Step, r.FirstTick,
        r.LastTick, r.Factor, r.Tail, r.Intervals);
  return r;
}

// The tolerance is relative above 1 and absolute below: an expected 8000 may be off by 8e-6, an
// expected 0.0001 by 1e-9.
void ExpectNear(Real actual, Real expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// The expected step is the finest of 1, 2 or 5 times a power of ten that stays within
// MaxIntervals. For 0.3..7.3 with 8 allowed, step 1 gives ticks 0 to 8, while 0.5 would need 15
// intervals; with 20 allowed, 0.5 fits and 0.2 would need 36.
TEST(Range, LaysOutTypicalAxes) {
  const RangeCase cases[] = {
      {"0.3..7.3", 0.3, 7.3, 8, true, true, 0, 8, 1, 8, 8, 0, 1},
      {"0.3..7.3, 20 intervals", 0.3, 7.3, 20, true, true, 0, 7.5, 0.5, 15, 7.5, 0, 1},
      {"1.5..98.2", 1.5, 98.2, 8, true, true, 0, 100, 20, 5, 100, 0, 1},
      {"-10..30", -10, 30, 8, true, true, -10, 30, 5, 8, 40, 0, 1},
      {"10..60", 10, 60, 8, true, true, 10, 60, 10, 5, 50, 0, 1},
      {"0..730", 0, 730, 8, true, true, 0, 800, 100, 8, 800, 0, 1},
      {"0..7300", 0, 7300, 8, true, true, 0, 8000, 1000, 8, 8000, 0, 1000},
      {"0..0.00073", 0, 0.00073, 8, true, true, 0, 0.0008, 0.0001, 8, 0.0008, 0, 0.0001},
      {"0.3..7.3 off ticks", 0.3, 7.3, 8, false, false, 1, 7, 1, 6, 7.0, 0.3, 1},
      {"0..10, one interval", 0, 10, 1, true, true, 0, 10, 10, 1, 10, 0, 1},
      {"-0.87..0.93", -0.87, 0.93, 8, true, true, -1, 1, 0.5, 4, 2, 0, 1},
      {"0.3..7.3 max off tick", 0.3, 7.3, 8, true, false, 0, 7, 1, 7, 7.3, 0.3, 1},
      {"0.3..7.3 min off tick", 0.3, 7.3, 8, false, true, 1, 8, 1, 7, 7.7, 0, 1},
      {"12000..47000", 12000, 47000, 8, true, true, 10000, 50000, 5000, 8, 40000, 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const RangeResult r = RunRange(c.Lo, c.Hi, c.MaxIntervals, c.MinOnTick, c.MaxOnTick);
    ExpectNear(r.FirstTick, c.FirstTick, "first tick");
    ExpectNear(r.LastTick, c.LastTick, "last tick");
    ExpectNear(r.Step, c.Step, "step");
    EXPECT_EQ(r.Intervals, c.Intervals);
    ExpectNear(r.Span, c.Span, "span");
    ExpectNear(r.Tail, c.Tail, "tail");
    ExpectNear(r.Factor, c.Factor, "factor");
  }
}

TEST(Range, PlainLabelBoundsFollowDigits) {
  // With 3 digits, steps strictly between 0.01 and 999 are plain.
  EXPECT_EQ(RunRange(0, 0.8, 8).Factor, 1.0);                         // step 0.1
  // Compared with a tolerance because 0.001 has no exact binary form, so a computed power of ten
  // may differ in its last bits.
  EXPECT_NEAR(RunRange(0, 0.0072, 8).Factor, 0.001, 1e-15);           // step 0.001
  EXPECT_EQ(RunRange(0, 7300, 8, true, true, 4).Factor, 1.0);         // 1000 < 9999
  EXPECT_NEAR(RunRange(0, 730, 8, true, true, 2).Factor, 100, 1e-9);  // 100 >= 99
}

// Invariants of every layout over random ranges: the step is 1, 2 or 5 times
// a power of ten, the ticks are multiples of it, there are 1..MaxIntervals
// intervals, the data lie inside the axis and the factor is 1 exactly when
// the step is within the plain bounds.
TEST(Range, InvariantsOverRandomRanges) {
  // The fixed seed repeats the same ranges on each run, so a failing trial can be reproduced by
  // its number.
  std::mt19937_64 rng(20240607);
  std::uniform_real_distribution<Real> unit(0, 1);
  for (int trial = 0; trial < 20000; ++trial) {
    // Drawing the exponent rather than the span gives every size from 1e-6 to 1e6 an equal share
    // of the trials.
    const Real span = std::pow(10.0, -6 + 12 * unit(rng));
    // The lower end lies up to 1000 spans from zero on either side, which tests ticks with large
    // multiples of the step.
    const Real lo = (unit(rng) * 2 - 1) * span * std::pow(10.0, 3 * unit(rng));
    const Real hi = lo + span;
    const bool minOn = unit(rng) < 0.7, maxOn = unit(rng) < 0.7;
    const int maxIntervals = 8 + int(unit(rng) * 23);
    const Real digits = 1 + int(unit(rng) * 4);
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " lo " << lo << " hi " << hi
                                      << " max " << maxIntervals << " on " << minOn << maxOn);
    const RangeResult r = RunRange(lo, hi, maxIntervals, minOn, maxOn, digits);

    // The small addition guards exact powers of ten: if the logarithm of 0.001 came out just below
    // -3, floor would give -4 and the mantissa would be 10.
    const Real exponent = std::floor(std::log10(r.Step) + 1e-9);
    const Real mantissa = r.Step / std::pow(10.0, exponent);
    const bool nice = std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                      std::fabs(mantissa - 5) < 1e-6;
    ASSERT_TRUE(nice) << "step " << r.Step;
    const Real first = r.FirstTick / r.Step, last = r.LastTick / r.Step;
    ASSERT_NEAR(first, std::round(first), 1e-6);
    ASSERT_NEAR(last, std::round(last), 1e-6);
    ASSERT_GE(r.Intervals, 1);
    ASSERT_LE(r.Intervals, maxIntervals);
    ASSERT_NEAR(r.Intervals, (r.LastTick - r.FirstTick) / r.Step, 1e-6);
    // A tick may lie slightly inside the data: with step 1 and lo 2.9991, the first tick is 3. The
    // second term covers floating-point rounding.
    const Real tol = r.Step * 1.001e-3 + span * 1e-9;  // RoundToStep's tolerance
    if (minOn) {
      ASSERT_LE(r.FirstTick, lo + tol);
    } else {
      ASSERT_GE(r.FirstTick, lo - tol);
    }
    if (maxOn) {
      ASSERT_GE(r.LastTick, hi - tol);
    } else {
      ASSERT_LE(r.LastTick, hi + tol);
    }
    // An end that is not on a tick stays at the data value, so Span is measured from there.
    const Real axisLo = minOn ? r.FirstTick : lo;
    const Real axisHi = maxOn ? r.LastTick : hi;
    ASSERT_NEAR(r.Span, axisHi - axisLo, 1e-9 * std::max(1.0, std::fabs(r.Span)));
    ASSERT_NEAR(r.Tail, maxOn ? 0 : hi - r.LastTick, 1e-9 * std::max(1.0, span));
    // Both bounds are strict. With 1 digit they are 1 and 9, so the plain steps are just 2 and 5.
    const bool plain = Power(10, 1 - digits) < r.Step && r.Step < Power(10, digits) - 1;
    if (plain) {
      ASSERT_EQ(r.Factor, 1.0);
    } else {
      // Outside the plain bounds the factor has to be a whole power of ten; which one is left to
      // the tables above.
      const Real f = std::log10(r.Factor);
      ASSERT_NEAR(f, std::round(f), 1e-9);
    }
  }
}

// A fatal error exits with status 0, so the status alone does not reveal it and the message has to
// be found in the output.
void ExpectFatal(const std::function<void()>& body, const std::string& line) {
  const auto result = RunEnding([&] {
    UseKeyScript("Enter");
    body();
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_NE(result.Stdout.find(line), std::string::npos) << result.Stdout << result.Stderr;
}

// No intervals allowed, equal ends, NaN and an infinite end each leave no step to choose. In the
// last case step 0.2 would give 5 intervals, but its ticks would be numbered near 5e15, far beyond
// what RoundToStep can return.
TEST(Range, NoUsableCandidateIsIllegalScaling) {
  const std::string line = "* Fatal error * 33 * Range * Illegal scaling parameters";
  ExpectFatal([] { RunRange(0, 10, 0); }, line);
  ExpectFatal([] { RunRange(5, 5, 8); }, line);
  ExpectFatal([] { RunRange(5, 5, 8, false, false); }, line);
  ExpectFatal([] { RunRange(0, NaN, 8); }, line);
  ExpectFatal([] { RunRange(-Inf, 1, 8); }, line);
  // A span far below the ends' magnitude cannot be counted in 32-bit ticks.
  ExpectFatal([] { RunRange(1e15, 1e15 + 1, 8); }, line);
}

// [SECTION] FindLimits and FindExtremes

TEST(FindLimits, SkipsMissingAndNonFiniteValuesOverTheColumns) {
  // Columns are numbered from 1 and the last one is included: 1 to 2 sees 3, -2 and 9, and
  // widening to 3 brings in 100 and -100.
  const HostColumns m = Columns({{3, M, -2}, {NaN, 9, Inf}, {100, -100}});
  Real min = M, max = M;
  FindLimits(min, max, m, 1, 2, HostRowCount, HostElement);
  EXPECT_EQ(min, -2);
  EXPECT_EQ(max, 9);
  FindLimits(min, max, m, 1, 3, HostRowCount, HostElement);
  EXPECT_EQ(min, -100);
  EXPECT_EQ(max, 100);
}

// A host's runs of its columns, of random lengths (0: none, so the element
// is read instead; up to 8 values).
std::mt19937 LimitRunLengths;
int LimitRunCalls = 0;
ValueRun LimitRun(const void* d, std::int32_t row, std::int32_t col) {
  ++LimitRunCalls;
  const std::vector<Real>& v = static_cast<const HostColumns*>(d)->Cols.at(col - 1);
  const auto length = static_cast<std::int32_t>(LimitRunLengths() % 9);
  if (length == 0) return {};
  return {v.data() + (row - 1), std::min(length, static_cast<std::int32_t>(v.size()) - (row - 1))};
}
// The same columns kept with a value beyond every limit after each value, as
// runs of stride two.
std::vector<std::vector<Real>> Spread;
ValueRun SpreadRun(const void*, std::int32_t row, std::int32_t col) {
  ++LimitRunCalls;
  const std::vector<Real>& v = Spread.at(col - 1);
  const auto length = static_cast<std::int32_t>(LimitRunLengths() % 9);
  if (length == 0) return {};
  return {v.data() + 2 * (row - 1),
          std::min(length, static_cast<std::int32_t>(v.size() / 2) - (row - 1)), 2};
}
Real OtherElement(const void* d, std::int32_t row, std::int32_t col) {
  return HostElement(d, row, col);
}

TEST(FindLimits, RunsOfValuesGiveTheLimitsTheElementsGive) {
  const ElementHook keptX = GetMX, keptY = GetMY;
  const RunHooks keptRunX = GetRunMX, keptRunY = GetRunMY;
  GetMX = GetMY = HostElement;
  std::mt19937 random(7);
  const Real special[] = {M, NaN, Inf, -Inf, 0.0, -0.0};
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    // One to three columns of up to 40 values, some missing or not finite,
    // with two different present values among them so that no error ends it.
    HostColumns m;
    m.Cols.resize(1 + random() % 3);
    for (auto& col : m.Cols) {
      col.resize(random() % 41);
      for (Real& v : col) {
        v = random() % 4 == 0 ? special[random() % 6] : Real(int(random() % 2001) - 1000) / 8;
      }
    }
    m.Cols[0].insert(m.Cols[0].begin() + random() % (m.Cols[0].size() + 1), 0.25);
    m.Cols.back().push_back(0.5);
    const auto cols = static_cast<std::int32_t>(m.Cols.size());

    GetRunMX = GetRunMY = RunHooks{};
    Real wantMin = M, wantMax = M;
    FindLimits(wantMin, wantMax, m, 1, cols, HostRowCount, HostElement);

    Spread.clear();
    for (const auto& col : m.Cols) {
      Spread.emplace_back();
      for (const Real v : col) Spread.back().insert(Spread.back().end(), {v, 1e300});
    }
    for (const auto& [runs, run] : {std::pair<RunHooks*, RunHook>{&GetRunMX, LimitRun},
                                    std::pair<RunHooks*, RunHook>{&GetRunMY, LimitRun},
                                    std::pair<RunHooks*, RunHook>{&GetRunMX, SpreadRun}}) {
      GetRunMX = GetRunMY = RunHooks{};
      *runs = RunHooks{HostElement, run};
      LimitRunLengths.seed(seed);
      LimitRunCalls = 0;
      Real min = M, max = M;
      FindLimits(min, max, m, 1, cols, HostRowCount, HostElement);
      EXPECT_GT(LimitRunCalls, 0);
      // Bit for bit: a zero keeps the sign of the first one met.
      EXPECT_EQ(std::memcmp(&min, &wantMin, sizeof min), 0) << min << " " << wantMin;
      EXPECT_EQ(std::memcmp(&max, &wantMax, sizeof max), 0) << max << " " << wantMax;
    }
  }
  // Runs belong to the element hook they were installed with.
  const HostColumns m = Columns({{1, 2, 3}});
  GetRunMX = GetRunMY = RunHooks{OtherElement, LimitRun};
  LimitRunCalls = 0;
  Real min = M, max = M;
  FindLimits(min, max, m, 1, 1, HostRowCount, HostElement);
  EXPECT_EQ(LimitRunCalls, 0);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 3);
  GetMX = keptX;
  GetMY = keptY;
  GetRunMX = keptRunX;
  GetRunMY = keptRunY;
}

// A missing value asks for that end to be found, so min becomes 1, while the given 10 stays
// although the data reach only 5.
TEST(FindLimits, ManualLimitsKeepTheGivenEnd) {
  const HostColumns m = Columns({{1, 2, 3, 4, 5}});
  ManualLimits = true;
  Real min = M, max = 10;
  FindLimits(min, max, m, 1, 1, HostRowCount, HostElement);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 10);
  // Both given: nothing is read at all.
  min = -1;
  max = 1;
  // Null callbacks turn any attempt to read the data into a crash.
  FindLimits(min, max, m, 1, 1, nullptr, nullptr);
  EXPECT_EQ(min, -1);
  EXPECT_EQ(max, 1);
}

// Without a single present value there is no range to show, which is reported as equal limits. In
// the second case the given min 10 exceeds the max 5 found in the data.
TEST(FindLimits, ErrorsEndTheProgram) {
  ExpectFatal(
      [] {
        const HostColumns m = Columns({{M, M, NaN}});
        Real min = M, max = M;
        FindLimits(min, max, m, 1, 1, HostRowCount, HostElement);
      },
      "* Fatal error * 6 * FindLimits * Max = Min");
  ExpectFatal(
      [] {
        const HostColumns m = Columns({{1, 2, 3, 4, 5}});
        ManualLimits = true;
        Real min = 10, max = M;
        FindLimits(min, max, m, 1, 1, HostRowCount, HostElement);
      },
      "* Fatal error * 7 * FindLimits * Min > Max");
}

// Counts every read of B, to show which values are tested against it.
struct CountingB {
  HostColumns Data;
  // Mutable because the callbacks receive the data through a pointer to const.
  mutable int Reads = 0;
};
std::int32_t CountingCols(const void* d) {
  return HostColumnCount(&static_cast<const CountingB*>(d)->Data);
}
Real CountingGet(const void* d, std::int32_t r, std::int32_t c) {
  const auto* b = static_cast<const CountingB*>(d);
  ++b->Reads;
  return HostElement(&b->Data, r, c);
}
// ADD_FAILURE records the failure but does not stop the test, so a value still has to be returned.
// Since B's rows are not counted, B needs an element for every row of the first matrix that is
// tested.
std::int32_t NeverCalled(const void*, std::int32_t) {
  ADD_FAILURE() << "the partner's row count is never consulted";
  return 0;
}

// With equal column counts, column 1 pairs with column 1 and 2 with 2. The values 2, 10 and 40
// drop out for want of a partner, which leaves 1 as min and 30 as max.
TEST(FindExtremes, PairedColumnsUsePointsWhosePartnerIsPresent) {
  // 2.5 lies between the values found before it and changes nothing.
  const HostColumns x = Columns({{1, 2, 3, 4}, {10, 2.5, 30, 40}});
  const HostColumns y = Columns({{5, M, 5, 5}, {NaN, 5, 5, M}});
  Real min = M, max = M;
  FindExtremes(min, max, &x, &y, HostColumnCount, HostColumnCount, HostRowCount, NeverCalled,
               HostElement, HostElement);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 30);
}

// The search through a row of B stops at the first present value; reading every cell would take 15
// reads instead of 10.
TEST(FindExtremes, OneColumnAgainstManyCountsWhenAnyPartnerIsPresent) {
  const HostColumns x = Columns({{-7, 1, 2, 3, 50}});
  CountingB y{Columns({{M, 1, M, 1, M}, {M, M, 1, 1, M}, {M, M, M, 1, M}}), 0};
  Real min = M, max = M;
  FindExtremes(min, max, &x, &y, HostColumnCount, CountingCols, HostRowCount, NeverCalled,
               HostElement, CountingGet);
  EXPECT_EQ(min, 1);  // -7 and 50 have no partner in their rows
  EXPECT_EQ(max, 3);
  // Rows 1 and 5 read all three partners in vain; row 2 finds one at once;
  // rows 3 and 4 would change the result: 2 + 1 reads. Nothing else is read.
  EXPECT_EQ(y.Reads, 3 + 1 + 2 + 1 + 3);
}

// A value equal to the current min or max changes nothing, so the second 10 and the second 1 cost
// no read, just like the 5s between them.
TEST(FindExtremes, ValuesThatWouldNotChangeTheResultAreNotTestedAgainstB) {
  const HostColumns x = Columns({{1, 10, 5, 5, 10, 1}});
  CountingB y{Columns({{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}), 0};
  Real min = M, max = M;
  FindExtremes(min, max, &x, &y, HostColumnCount, CountingCols, HostRowCount, NeverCalled,
               HostElement, CountingGet);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 10);
  EXPECT_EQ(y.Reads, 2);  // only rows 1 and 2 changed anything
}

// The first matrix holds usable values here, but no row has a partner, so the outcome is the same
// as for no data.
TEST(FindExtremes, ErrorsEndTheProgram) {
  ExpectFatal(
      [] {
        const HostColumns x = Columns({{1, 2}});
        const HostColumns y = Columns({{M, M}, {M, NaN}});
        Real min = M, max = M;
        FindExtremes(min, max, &x, &y, HostColumnCount, HostColumnCount, HostRowCount, HostRowCount,
                     HostElement, HostElement);
      },
      "* Fatal error * 6 * FindExtremes * Max = Min");
  ExpectFatal(
      [] {
        const HostColumns x = Columns({{1, 2, 3, 4, 5}});
        ManualLimits = true;
        Real min = 10, max = M;
        FindExtremes(min, max, &x, &x, HostColumnCount, HostColumnCount, HostRowCount, HostRowCount,
                     HostElement, HostElement);
      },
      "* Fatal error * 7 * FindExtremes * Min > Max");
}

}  // namespace
}  // namespace lumaplot
