/*
 * Turns attribute range strings into lists of byte values and uses two such lists to fill a table.
 * DefAttr splits the text into fields and expands each into values, passing its numbers through
 * NumberOrFail. SetAttrTable runs DefAttr once for the indices and once for the values, then pairs
 * the two lists.
 */
#include "lumaplot/screen/range_strings.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

constexpr std::size_t MaxRangeString = 255;
constexpr char ProcName[] = "DefAttr";

// An optional sign, then one or more decimal digits, within the signed 16-bit
// range; the low byte of the number. Items are at most 10 characters long, so
// the digits cannot overflow the accumulator.
std::optional<Byte> ReadNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  // Checked after the sign is applied, so -32768 passes and 32768 does not.
  if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
  return static_cast<Byte>(static_cast<std::uint16_t>(value) & 0xFF);
}

// The number in text, or fatal error 32 naming text.
Byte NumberOrFail(const std::string& text) {
  if (const auto n = ReadNumber(text)) return *n;
  NewError(true, ProcName, text, ErrSyntax);
  return 0;  // not reached: the error ends the program
}

// Writes straight into the caller's array and count. The count is raised first because the array
// starts at 1.
struct ValueList {
  RangeValues& Values;
  Byte& Count;
  void Append(Byte v) {
    if (Count < MaxRangeValues) Values[++Count] = v;
  }
};

}  // namespace

void DefAttr(const std::string& s, RangeValues& values, Byte& count, Byte maxValue) {
  count = 0;
  ValueList list{values, count};
  const std::string text = s.substr(0, MaxRangeString);
  const int fields = FieldCount(text);
  if (fields == 0) {
    NewError(true, ProcName, text, ErrSyntax);
    return;
  }
  for (int f = 1; f <= fields; ++f) {
    const std::string item = GetField(f, text).substr(0, MaxRangeItem);
    // Looked for before the star, so "1..3*2" is a range whose upper end "3*2" fails as a number.
    if (const auto dots = item.find(".."); dots != std::string::npos) {
      // The limit applies to the low byte: with maxValue 15, "300..2" reads 44, is lowered to 15
      // and runs down to 2.
      const int a = std::min(NumberOrFail(item.substr(0, dots)), maxValue);
      const int b = std::min(NumberOrFail(item.substr(dots + 2)), maxValue);
      const int step = a <= b ? 1 : -1;
      // The end is tested after appending, so both ends are included and "4..4" gives one value.
      for (int v = a;; v += step) {
        list.Append(static_cast<Byte>(v));
        if (v == b) break;
      }
    } else if (const auto star = item.find('*'); star != std::string::npos) {
      const int n = std::min<int>(NumberOrFail(item.substr(0, star)), MaxRangeValues);
      const Byte v = std::min(NumberOrFail(item.substr(star + 1)), maxValue);
      for (int i = 0; i < n; ++i) list.Append(v);
    } else {
      list.Append(NumberOrFail(item));
    }
  }
}

void SetAttrTable(const std::string& indices, const std::string& valueString, Byte maxValue,
                  RangeTable& table) {
  RangeValues indexList;
  RangeValues valueList;
  Byte indexCount = 0;
  Byte valueCount = 0;
  DefAttr(indices, indexList, indexCount, MaxRangeValues);
  DefAttr(valueString, valueList, valueCount, maxValue);
  if (valueCount == 0) return;
  int p = 0;
  for (int j = 1; j <= indexCount; ++j) {
    // Steps through the values and wraps to 1: indices "1..5" with values "2,7" store 2, 7, 2, 7,
    // 2.
    p = p < valueCount ? p + 1 : 1;
    const int k = indexList[j];
    if (k >= 1 && k <= MaxRangeValues) table[k] = valueList[p];
  }
}

}  // namespace lumaplot
