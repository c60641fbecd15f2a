// Curves: one Y column of PlotY against an X column of PlotX, as a line in one
// of the 16 LineStyles and as markers, read through NRowX, GetMX and GetMY.
// Points whose X or Y is missing (MissingValue, or not finite) are left out;
// lines are clipped to the axes box, markers to the box widened by MarkerSize.
// Every point costs one GetMX and one GetMY per drawer, except that a thin
// solid line reads runs of values where the host gives them (GetRunMX and
// GetRunMY, data_hooks.h).
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

// The first row from 1 whose X and Y are both present (Y is read only when X
// is present); NRowX(PlotX, xCol) + 1 when there is none.
std::int32_t FirstValidPoint(std::int32_t xCol, std::int32_t yCol);

// The curve's line in colour (through MapColor), width (3 thick, else thin) and
// style (1..16; 0 and anything above 16 draw no line). Leaves the viewport set
// to the axes box.
void DrawCurveLine(std::int32_t xCol, std::int32_t yCol, Byte color, Byte width, Byte style);

// One marker of markerKind at every present point, in markerColour. Leaves the
// viewport set to the widened box.
void DrawCurveMarkers(std::int32_t xCol, std::int32_t yCol, Byte markerKind, Byte markerColour);

}  // namespace lumaplot
