// Data extremes and axis limits: the range of the data on one axis, skipping
// missing points and honouring the manual limits of Axis, and the tidy axis
// layout (rounded ends, a 1-2-5 tick step, a label factor) that DrawAxes and
// the bar chart draw.
//
// Values that are not finite (NaN, infinities) count as missing points, like
// MissingValue, wherever data are scanned.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {

// Min and Max of A's values over the points whose partner in B is present.
// B is read at A's row numbers (NRowB is never called). When A and B have the
// same number of columns the partner is the same (row, column) of B; otherwise
// a point counts when any column of B has a value in its row, and B is only
// consulted for values that would change the result.
// With ManualLimits set, a Min or Max that is not MissingValue on entry is kept.
// Fatal errors from "FindExtremes": 6 "Max = Min" (no usable point, or all
// equal), 7 "Min > Max" (after the manual limits are applied).
void FindExtremes(Real& min, Real& max, const void* a, const void* b, ColumnCountHook nColA,
                  ColumnCountHook nColB, RowCountHook nRowA, RowCountHook nRowB, ElementHook getA,
                  ElementHook getB);

template <typename A, typename B>
void FindExtremes(Real& min, Real& max, A& a, B& b, ColumnCountHook nColA, ColumnCountHook nColB,
                  RowCountHook nRowA, RowCountHook nRowB, ElementHook getA, ElementHook getB) {
  FindExtremes(min, max, DataAddress(a), DataAddress(b), nColA, nColB, nRowA, nRowB, getA, getB);
}

// Min and Max of M's values in columns firstCol..lastCol, rows 1..nRowM(M, col).
// Manual limits and errors 6 and 7 as FindExtremes, reported from "FindLimits".
// Where getM is GetMX or GetMY with a run hook in force (GetRunMX, GetRunMY),
// the values are read a run at a time.
void FindLimits(Real& min, Real& max, const void* m, std::int32_t firstCol, std::int32_t lastCol,
                RowCountHook nRowM, ElementHook getM);

template <typename M>
void FindLimits(Real& min, Real& max, M& m, std::int32_t firstCol, std::int32_t lastCol,
                RowCountHook nRowM, ElementHook getM) {
  FindLimits(min, max, DataAddress(m), firstCol, lastCol, nRowM, getM);
}

enum RoundDirection : int { RoundDown = -1, RoundUp = +1 };

// The smallest (RoundUp) or largest (RoundDown) multiple of m at or beyond v,
// where an integer within m * 0.001 of v counts as v itself. Values beyond the
// 32-bit range saturate near its ends (Range rejects such candidates).
std::int32_t RoundToStep(Real v, Byte m, int dir);

// Axis layout for data from lo to hi (lo < hi):
//   firstTick, lastTick  the lowest and highest tick
//   step                 tick distance, 1, 2 or 5 times a power of ten
//   intervals            (lastTick - firstTick) / step
//   span                 length of the whole axis: from firstTick (minOnTick) or
//                        lo, to lastTick (maxOnTick) or hi
//   tail                 hi - lastTick when not maxOnTick, else 0
//   factor               1 for plain tick labels, else the power of ten that
//                        every label is divided by (steps outside
//                        10^(1-digits) .. 10^digits - 1)
// Fatal error 33 "Illegal scaling parameters" from "Range" when no candidate has
// 1 to maxIntervals intervals, and also for lo >= hi, ends that are not finite,
// a span below about 1e-306, too small for a tick step the real type holds, or
// ends so near the largest real that the outer ticks lie beyond it.
void Range(Real lo, Real hi, Real digits, Byte maxIntervals, bool minOnTick, bool maxOnTick,
           Real& span, Real& step, Real& firstTick, Real& lastTick, Real& factor, Real& tail,
           int& intervals);

// True when Range(lo, hi, ...) lays out an axis, false where it would report
// code 33: a host checks limits of its own before it plots.
bool RangeFits(Real lo, Real hi, Real digits, Byte maxIntervals, bool minOnTick, bool maxOnTick);

}  // namespace lumaplot
