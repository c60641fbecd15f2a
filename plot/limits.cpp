#include "lumaplot/plot/limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

// A value that counts as data: not the missing mark, and finite (a NaN or an
// infinity from a host hook would poison the limits and the axis arithmetic).
bool Present(Real v) { return v != MissingValue && std::isfinite(v); }

// Where both scans start: with manual limits, both given means nothing to do;
// otherwise the given ones are kept to be put back at the end.
struct ManualCopy {
  Real Min, Max;
};

bool BothManual(const Real& min, const Real& max) {
  return ManualLimits && min != MissingValue && max != MissingValue;
}

// Where both scans end: the test for equal extremes comes before the manual
// limits are applied.
void CheckAndApplyManual(Real& min, Real& max, const ManualCopy& copy, const char* routine) {
  if (min == max) NewError(true, routine, "", ErrMaxEqualsMin);
  if (ManualLimits) {
    if (copy.Min != MissingValue) min = copy.Min;
    if (copy.Max != MissingValue) max = copy.Max;
    if (min > max) NewError(true, routine, "", ErrMinAboveMax);
  }
}

// Cap on |v| for RoundToStep: a multiple of 1, 2 and 5 well inside 32 bits,
// so the tolerance step and the walk to a multiple cannot overflow.
constexpr Real RoundLimit = 2.0e9;

}  // namespace

void FindExtremes(Real& min, Real& max, const void* a, const void* b, ColumnCountHook nColA,
                  ColumnCountHook nColB, RowCountHook nRowA, RowCountHook /*nRowB*/,
                  ElementHook getA, ElementHook getB) {
  if (BothManual(min, max)) return;
  const ManualCopy copy{min, max};
  min = MissingValue;
  max = MissingValue;

  const auto update = [&](Real v) {
    if (v > max || max == MissingValue) {
      max = v;
      if (min == MissingValue) min = v;
    } else {
      min = v;  // v < min: the caller only updates with values that change the result
    }
  };

  const std::int32_t colsA = nColA(a);
  const std::int32_t colsB = nColB(b);
  if (colsB == colsA) {
    for (std::int32_t c = 1; c <= colsA; ++c) {
      const std::int32_t rows = nRowA(a, c);
      for (std::int32_t r = 1; r <= rows; ++r) {
        const Real v = getA(a, r, c);
        if (!Present(v)) continue;
        if (!Present(getB(b, r, c))) continue;
        if (v > max || v < min || max == MissingValue) update(v);
      }
    }
  } else {
    for (std::int32_t c = 1; c <= colsA; ++c) {
      const std::int32_t rows = nRowA(a, c);
      for (std::int32_t r = 1; r <= rows; ++r) {
        const Real v = getA(a, r, c);
        if (!Present(v)) continue;
        // Only a value that would change the result is worth testing against B.
        if (!(v > max || v < min || max == MissingValue)) continue;
        bool partner = false;
        for (std::int32_t k = 1; k <= colsB && !partner; ++k) partner = Present(getB(b, r, k));
        if (partner) update(v);
      }
    }
  }
  CheckAndApplyManual(min, max, copy, "FindExtremes");
}

void FindLimits(Real& min, Real& max, const void* m, std::int32_t firstCol, std::int32_t lastCol,
                RowCountHook nRowM, ElementHook getM) {
  if (BothManual(min, max)) return;
  const ManualCopy copy{min, max};
  // The running ends start empty (+inf, -inf). A value between them changes
  // nothing, whatever it is, and that is the first and nearly always the only
  // test a value gets; one outside is tested for being present and taken.
  // Written as branches on purpose: a minimum and maximum without them would
  // chain every value to the one before through memory (the hook call
  // leaves no register to keep them in), and along a rising X column that
  // costs more than a well-predicted branch.
  constexpr Real Infinity = std::numeric_limits<Real>::infinity();
  Real lo = Infinity, hi = -Infinity;
  const auto take = [&lo, &hi](Real v) {
    if (v >= lo && v <= hi) return;
    if (!Present(v)) return;
    if (v > hi) {
      hi = v;
      if (v < lo) lo = v;  // the first value
    } else {
      lo = v;  // below the window, as it is not above it
    }
  };
  // A host whose columns lie in memory gives runs of them: a call a run.
  const RunHook run = RunHookFor(getM);
  for (std::int32_t c = firstCol; c <= lastCol; ++c) {
    const std::int32_t rows = nRowM(m, c);
    if (run != nullptr) {
      Real one = 0;
      for (std::int64_t r = 1; r <= rows;) {
        std::int32_t n = 0, stride = 1;
        const Real* v = ValuesFrom(run, getM, m, static_cast<std::int32_t>(r), c, one, n, stride);
        const std::int64_t count = std::min<std::int64_t>(n, rows - r + 1);
        if (stride == 1) {
          for (std::int64_t k = 0; k < count; ++k) take(v[k]);
        } else {
          for (std::int64_t k = 0; k < count; ++k, v += stride) take(*v);
        }
        r += count;
      }
    } else {
      for (std::int32_t r = 1; r <= rows; ++r) take(getM(m, r, c));
    }
    if (c == lastCol) break;  // lastCol may be INT32_MAX from a host hook
  }
  min = lo <= hi ? lo : MissingValue;
  max = lo <= hi ? hi : MissingValue;
  CheckAndApplyManual(min, max, copy, "FindLimits");
}

std::int32_t RoundToStep(Real v, Byte m, int dir) {
  if (m == 0) m = 1;
  if (!(v > -RoundLimit)) v = -RoundLimit;  // NaN lands here too
  if (v > RoundLimit) v = RoundLimit;
  auto n = static_cast<std::int32_t>(std::round(v));  // halves away from zero
  const Real t = m * 0.001;
  if (dir > 0) {
    if (n + t < v) ++n;
  } else {
    if (n - t > v) --n;
  }
  const int d = dir > 0 ? 1 : -1;
  while (n % m != 0) n += d;
  return n;
}

namespace {

// Range without its report: false where Range reports code 33.
bool LayOutAxis(Real lo, Real hi, Real digits, Byte maxIntervals, bool minOnTick, bool maxOnTick,
                Real& span, Real& step, Real& firstTick, Real& lastTick, Real& factor, Real& tail,
                int& intervals) {
  static constexpr Byte NiceSteps[] = {1, 2, 5};

  const Real d = std::fabs(hi - lo);
  if (!(lo < hi) || !std::isfinite(d) || !std::isfinite(lo) || !std::isfinite(hi)) {
    return false;
  }
  const int e = DecExponent(d);
  Real u = Power(10, e + 1);
  // A span so small that its tick unit u / 100 is no normal real (below about
  // 1e-306) has no step the real type can hold: the ticks would collapse to 0.
  if (!(u / 100 >= std::numeric_limits<Real>::min())) {
    return false;
  }
  Real a = lo / u;
  Real b = hi / u;

  Real best = 0;
  int bestN = 0;
  Real bestStep = 0, bestL = 0, bestH = 0, bestFactor = 1;
  for (int pass = 1; pass <= 2; ++pass) {
    u /= 10;
    a *= 10;
    b *= 10;
    // Ends beyond what RoundToStep can count (a tiny span far from zero) give
    // no usable candidate in this pass.
    if (!(std::fabs(a) < RoundLimit && std::fabs(b) < RoundLimit)) continue;
    for (Byte m : NiceSteps) {
      const std::int32_t l = minOnTick ? RoundToStep(a, m, RoundDown) : RoundToStep(a, m, RoundUp);
      const std::int32_t h = maxOnTick ? RoundToStep(b, m, RoundUp) : RoundToStep(b, m, RoundDown);
      const std::int32_t n = (h - l) / m;
      if (n > maxIntervals) continue;
      // With both ends on ticks, h > l whenever b > a; the guard keeps a
      // degenerate candidate from dividing by zero.
      Real ratio = 1.0;
      if (minOnTick && maxOnTick) {
        if (h == l) continue;
        ratio = (b - a) / (h - l);
      }
      if (ratio >= best - 0.001 && n > bestN) {
        bestN = n;
        best = ratio;
        bestStep = m;
        bestL = l;
        bestH = h;
        bestFactor = u;
      }
    }
  }
  if (best == 0) {
    return false;
  }

  firstTick = bestL * bestFactor;
  lastTick = bestH * bestFactor;
  step = bestStep * bestFactor;
  tail = 0;
  span = lastTick - firstTick;
  // Ends near the largest real can round outward past it.
  if (!std::isfinite(span)) {
    return false;
  }
  intervals = static_cast<int>(std::round(span / step));
  if (!minOnTick) span = lastTick - lo;
  if (!maxOnTick) {
    tail = hi - lastTick;
    span += tail;
  }
  factor = bestFactor;
  if (Power(10, 1 - digits) < step && step < Power(10, digits) - 1) factor = 1.0;
  return true;
}

}  // namespace

void Range(Real lo, Real hi, Real digits, Byte maxIntervals, bool minOnTick, bool maxOnTick,
           Real& span, Real& step, Real& firstTick, Real& lastTick, Real& factor, Real& tail,
           int& intervals) {
  if (!LayOutAxis(lo, hi, digits, maxIntervals, minOnTick, maxOnTick, span, step, firstTick,
                  lastTick, factor, tail, intervals)) {
    NewError(true, "Range", "", ErrIllegalScaling);
  }
}

bool RangeFits(Real lo, Real hi, Real digits, Byte maxIntervals, bool minOnTick, bool maxOnTick) {
  Real span = 0, step = 0, firstTick = 0, lastTick = 0, factor = 0, tail = 0;
  int intervals = 0;
  return LayOutAxis(lo, hi, digits, maxIntervals, minOnTick, maxOnTick, span, step, firstTick,
                    lastTick, factor, tail, intervals);
}

}  // namespace lumaplot
