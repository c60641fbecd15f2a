// Attribute range strings: the small language in which a host names curves and
// their attribute values, "1..16", "2..15,1", "3*5", "0".
//
// Blanks are ignored; items are separated by commas and each is cut to its
// first 10 characters. An item is a range "a..b" (up or down, both ends lowered
// to the largest allowed value), a repetition "n*v" (n lowered to 100, v to the
// largest value) or a single value, taken as written. A number is an optional
// "+" or "-" followed by decimal digits, within -32768..32767; its low byte is
// kept ("300" is 44, "-1" is 255). Anything else is fatal error 32 naming the
// text that is not a number.
#pragma once

#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr int MaxRangeValues = 100;  // a list holds at most this many values
inline constexpr int MaxRangeItem = 10;     // characters of an item that count

using RangeValues = OneBased<Byte, MaxRangeValues>;
using RangeTable = OneBased<Byte, MaxRangeValues>;  // entry k for curve k

// count := the number of values that s makes, values[1..count] := the values.
// Values past the 100th are dropped; every item is still checked.
void DefAttr(const std::string& s, RangeValues& values, Byte& count, Byte maxValue);

// The j-th index listed in indices gets the value at position
// ((j - 1) mod count) + 1 of the list that valueString makes. Indices outside
// 1..100 are skipped (their values are still used up in turn); a value string
// that makes no value (such as "0*5") leaves the table as it was.
void SetAttrTable(const std::string& indices, const std::string& valueString, Byte maxValue,
                  RangeTable& table);

}  // namespace lumaplot
