// Per-curve attributes: six tables of 100 entries filled from range strings,
// read by the drawing routines only through six replaceable hooks. Curve N
// uses entry ((N - 1) mod 100) + 1, the modulo taken so that a number below 1
// stays inside the table too (curve 0 is entry 100).
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

using AttributeTable = OneBased<Byte, 100>;
using AttributeHook = Byte (*)(std::int32_t curve);

// Tables, with their start-up contents. They are constant-initialised: the
// contents are there before any start-up code of any module runs.
extern AttributeTable CurveColors;   // "1..15"
extern AttributeTable MarkerColors;  // "2..15,1"
extern AttributeTable CurveStyles;   // "1..16"
extern AttributeTable CurveWidths;   // "1"
extern AttributeTable MarkerTypes;   // "1..16"
extern AttributeTable FillPatterns;  // "2..11,1"

// The default hooks: table readers.
Byte DefaultCurveColor(std::int32_t curve);
Byte DefaultMarkerColor(std::int32_t curve);
Byte DefaultCurveStyle(std::int32_t curve);
Byte DefaultCurveWidth(std::int32_t curve);
Byte DefaultMarkerType(std::int32_t curve);
Byte DefaultFillPattern(std::int32_t curve);

inline AttributeHook CurveColor = DefaultCurveColor;
inline AttributeHook MarkerColor = DefaultMarkerColor;
inline AttributeHook CurveStyle = DefaultCurveStyle;
inline AttributeHook CurveWidth = DefaultCurveWidth;
inline AttributeHook MarkerType = DefaultMarkerType;
inline AttributeHook FillPattern = DefaultFillPattern;

// Setters: curves and values are range strings ("1..16", "2..15,1").
void SetCurveColors(const std::string& curves, const std::string& values);
void SetMarkerColors(const std::string& curves, const std::string& values);
void SetCurveStyles(const std::string& curves, const std::string& values);
void SetCurveWidths(const std::string& curves, const std::string& values);
void SetMarkerTypes(const std::string& curves, const std::string& values);
void SetFillPatterns(const std::string& curves, const std::string& values);

}  // namespace lumaplot
