// Which class of a histogram a value falls into, and the counting of a column.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot::charts {

inline constexpr int MaxHistClasses = 100;

// The number of classes a setting asks for, held to 1..100.
int ClassesInUse(int histClasses);

// Class (1..classes) of v over lo..hi:
//   trunc((v - lo) / (hi - lo) / 1.00001 * classes) + 1,
// the divisor putting v = hi into the last class. 0 when v is not counted:
// MissingValue, not finite, or outside lo..hi (manual limits narrower than
// the data).
int ClassOf(Real v, Real lo, Real hi, int classes);

// counts[1..classes] := the number of values of column `column` of m in each
// class over lo..hi; returns the largest count.
std::int32_t CountClasses(const void* m, std::int32_t column, Real lo, Real hi, int classes,
                          OneBased<std::int32_t, MaxHistClasses>& counts);

}  // namespace lumaplot::charts
