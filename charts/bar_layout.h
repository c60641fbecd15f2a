// The arithmetic that fixes a bar chart's picture: the value axis, the margins
// of the axes box, the bar unit and gap, the bar and label positions and the
// zero row the bars rise from.
//
// Pixels: BoxLeft..BoxBottom and label positions are screen pixels; bar
// positions and rows are relative to the box (the bars are drawn with the
// viewport set to it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lumaplot/platform/types.h"

namespace lumaplot::charts {

// What Range gives for the value axis.
struct BarAxis {
  Real Span = 0;       // value range the box covers
  Real Step = 0;       // tick step
  Real FirstTick = 0;  // lowest tick value
  Real Top = 0;        // highest tick value
  Real Factor = 1;     // power of ten dividing the tick labels; 1 for plain labels
  Real Tail = 0;       // value distance from the box's top edge down to Top
  int Intervals = 0;   // tick intervals
};

// Widens YMin..YMax to include zero and ranges it with the Y settings
// (YDigits, YIntervals, YMinOnTick, YMaxOnTick). Range may end the program
// with error 33.
BarAxis RangeBarAxis();

struct BoxMargins {
  int Top = 0, Bottom = 0, Left = 0, Right = 0;  // pixels
  bool operator==(const BoxMargins&) const = default;
};

// The axes box margins from the settings (a margin setting other than 32767
// wins), the axis and whether any category has a non-empty label.
BoxMargins BarChartMargins(const BarAxis& axis, bool anyCategoryLabel);

// Pixels per bar: boxWidth / (series * categories + (categories - 1) * barGap).
Real BarUnit(int boxWidth, std::int32_t series, std::int32_t categories, Real barGap);

// The bar unit below which the bars cannot be drawn (error 18).
inline constexpr Real MinBarUnit = 3.0;
bool BarUnitUsable(Real unit);

// The pixels from one category group's start to the next: series * U + U * barGap.
Real GroupPitch(Real unit, std::int32_t series, Real barGap);

// Left column of the bar of series j in category i (both from 1), box relative:
// nearest((j - 1) * U + (i - 1) * pitch).
int BarLeft(Real unit, Real pitch, std::int32_t series, std::int32_t category);

// Column of a thin bar's 3-pixel line, relative to its bar's left column.
int ThinBarOffset(Real unit);

// Screen column of category i's label, centred under its group.
int CategoryLabelX(int boxLeft, Real unit, Real pitch, std::int32_t series, std::int32_t category);

// One tick of the value axis: its row (screen pixels) and its label.
struct BarTick {
  int Y = 0;
  std::string Text;
};

// The ticks from the top down (k = 0..Intervals), the top label left out when
// the factor mark or the horizontal Y label above the axis would touch it
// (CharHeight > tailPix).
std::vector<BarTick> BarTicks(const BarAxis& axis, int boxTop, int tailPix, Real yScale);

// Row of value 0 relative to BoxTop: the tick labelled "0" when there is one,
// else YToPixel(0) (so YTop and YScale must be set).
int BarZeroRow(const std::vector<BarTick>& ticks, int boxTop);

}  // namespace lumaplot::charts
