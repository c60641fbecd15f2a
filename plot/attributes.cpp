#include "lumaplot/plot/attributes.h"

#include "lumaplot/screen/range_strings.h"

namespace lumaplot {
namespace {

// Largest values of the six attributes.
constexpr Byte MaxColor = 15;
constexpr Byte MaxStyle = 16;
constexpr Byte MaxWidth = 3;
constexpr Byte MaxMarker = 16;
constexpr Byte MaxPattern = 11;

// The table that SetAttrTable("1..100", "first..last[,tail]") makes: the list
// first, first+1, ..., last (then tail, when given) used in turn for curves 1 to
// 100. Evaluated by the compiler, so the tables hold their start-up contents
// before any code of the program runs.
constexpr AttributeTable Repeating(int first, int last, int tail = -1) {
  AttributeTable table;
  const int runLength = last - first + 1;
  const int period = runLength + (tail >= 0 ? 1 : 0);
  for (int k = 1; k <= MaxRangeValues; ++k) {
    const int p = (k - 1) % period;
    table[k] = static_cast<Byte>(p < runLength ? first + p : tail);
  }
  return table;
}

// Entry ((N - 1) mod 100) + 1, with the modulo taken mathematically so that a
// curve number below 1 also lands inside the table (curve 0 reads entry 100).
constexpr std::size_t Entry(std::int32_t curve) {
  const std::int64_t r = (static_cast<std::int64_t>(curve) - 1) % MaxRangeValues;
  return static_cast<std::size_t>(r < 0 ? r + MaxRangeValues : r) + 1;
}
static_assert(Entry(1) == 1 && Entry(100) == 100 && Entry(205) == 5);
static_assert(Entry(0) == 100 && Entry(-99) == 1 && Entry(INT32_MIN) >= 1);

}  // namespace

constinit AttributeTable CurveStyles = Repeating(1, 16);      // "1..16"
constinit AttributeTable CurveColors = Repeating(1, 15);      // "1..15"
constinit AttributeTable MarkerColors = Repeating(2, 15, 1);  // "2..15,1"
constinit AttributeTable MarkerTypes = Repeating(1, 16);      // "1..16"
constinit AttributeTable CurveWidths = Repeating(1, 1);       // "1"
constinit AttributeTable FillPatterns = Repeating(2, 11, 1);  // "2..11,1"

Byte DefaultCurveColor(std::int32_t curve) { return CurveColors[Entry(curve)]; }
Byte DefaultMarkerColor(std::int32_t curve) { return MarkerColors[Entry(curve)]; }
Byte DefaultCurveStyle(std::int32_t curve) { return CurveStyles[Entry(curve)]; }
Byte DefaultCurveWidth(std::int32_t curve) { return CurveWidths[Entry(curve)]; }
Byte DefaultMarkerType(std::int32_t curve) { return MarkerTypes[Entry(curve)]; }
Byte DefaultFillPattern(std::int32_t curve) { return FillPatterns[Entry(curve)]; }

void SetCurveColors(const std::string& curves, const std::string& values) {
  SetAttrTable(curves, values, MaxColor, CurveColors);
}
void SetMarkerColors(const std::string& curves, const std::string& values) {
  SetAttrTable(curves, values, MaxColor, MarkerColors);
}
void SetCurveStyles(const std::string& curves, const std::string& values) {
  SetAttrTable(curves, values, MaxStyle, CurveStyles);
}
void SetCurveWidths(const std::string& curves, const std::string& values) {
  SetAttrTable(curves, values, MaxWidth, CurveWidths);
}
void SetMarkerTypes(const std::string& curves, const std::string& values) {
  SetAttrTable(curves, values, MaxMarker, MarkerTypes);
}
void SetFillPatterns(const std::string& curves, const std::string& values) {
  SetAttrTable(curves, values, MaxPattern, FillPatterns);
}

}  // namespace lumaplot
