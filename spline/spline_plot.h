// Spline plotting: every Y column of the host's data drawn as a smooth curve
// through its points against an X column, with the data points marked.
//
// PlotSpline computes all curve points once (MakeSplines) into the point store
// below, then runs the plot menu with DrawSplines, which lets DrawPlot draw the
// stored points through temporarily replaced data and attribute hooks and then
// marks the host's points in a second pass. A Replot replays the store; it is
// not recomputed.
//
// Point store layout: each array is one GetMemory block of Reals counted from
// 1 (point k is element k - 1 of the block). Every curve has its own abscissa
// array, also when the X data has a single column (see MakeSplines), so a curve
// is always drawn against the abscissas generated for its own knots.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {

// [SECTION] Settings
inline Byte SplineSteps = 50;  // abscissa steps over a curve's X range (1..255); also the spare
                               // capacity of every point array
inline bool GlobalSpline =
    false;  // true: global spline (moments, solved); false: local (Hermite) spline
inline Real StartMomentRatio =
    0.5;  // global spline end condition: first moment = ratio * second; 0 = natural
inline Real EndMomentRatio =
    0.5;  // global spline end condition: last moment = ratio * the one before

// The store has 16 entries: a call draws at most 16 curves.
inline constexpr int MaxSplineCurves = 16;

// The largest block GetMemory can hand out (its size is a 16-bit byte count).
inline constexpr std::uint32_t MaxBlockBytes = 0xFFFF;

// [SECTION] Point store (filled by MakeSplines, read by DrawSplines, released
// by ReleaseSplines at the end of PlotSpline)
using SplinePointTable = OneBased<Real*, MaxSplineCurves>;
using SplineCountTable = OneBased<std::int32_t, MaxSplineCurves>;
using SplineCapacityTable = OneBased<std::uint16_t, MaxSplineCurves>;

inline SplinePointTable SplineXPoints{};       // abscissas of curve k
inline SplinePointTable SplineYPoints{};       // ordinates of curve k
inline SplineCountTable SplineCounts{};        // points generated for curve k
inline SplineCapacityTable SplineXCapacity{};  // values each block holds: rows + SplineSteps
inline SplineCapacityTable SplineYCapacity{};
inline std::int32_t SplineXCols = 0;  // abscissa arrays in the store: one per curve
inline std::int32_t SplineYCols = 0;  // curves of the current call

// [SECTION] Working state of the curve being built (read by the local and
// global spline)
inline std::int32_t CurveCol = 0;           // the Y column being built
inline std::int32_t XCol = 0;               // its X column: 1 when X has one column, else CurveCol
inline std::uint16_t* ValidRows = nullptr;  // rows whose X and Y are both present, in row order
inline std::uint16_t ValidRowsSize = 0;     // bytes of the ValidRows block
inline std::int32_t ValidCount = 0;         // N: the number of valid rows (knots)
inline std::int8_t SplineDirection = 1;     // +1: the curve's X rises, -1: it falls
inline Real SplineStep = 0;                 // the abscissa step, (x_N - x_1) / SplineSteps
inline Real SegmentX0 = 0, SegmentX1 = 0;   // the segment being generated
inline Real SegmentY0 = 0, SegmentY1 = 0;

// Knot k (1..ValidCount) of the curve being built: row ValidRows[k] of PlotX
// column XCol and of PlotY column CurveCol, read through GetMX / GetMY.
Real KnotX(std::int32_t k);
Real KnotY(std::int32_t k);

// A segment's cubic, evaluated at an abscissa strictly inside the segment.
using SplineEvaluator = Real (*)(Real x);

// [SECTION] Routines

// Draws the splines of every Y column through the valid knots (rows whose X
// and Y are both present) and marks the data points; returns when the user
// leaves the plot menu. X has one column, shared by all curves, or one per Y
// column. Fatal errors from "PlotSpline":
//   13 "Invalid number of columns"  X and Y differ and X has more than one
//                                   column; also Y with no column or with
//                                   more than 16 columns
//   14 "Invalid number of rows"     a Y column and its X column differ
//   17 "Too many elements"          a column whose point array (rows +
//                                   SplineSteps Reals) passes 65535 bytes
//   2  "SplineSteps must be 1 or more"
//   21 "Not enough dots", 22 "Curve is not a function", and for the global
//   spline 19 "Too many dots for global spline", 20 "Impossible to make
//   global spline".
// x and y must stay valid until PlotSpline returns; SplineSteps must not change
// while it runs.
void PlotSpline(const void* x, const void* y);

template <typename X, typename Y>
void PlotSpline(X& x, Y& y) {
  PlotSpline(DataAddress(x), DataAddress(y));
}

// Builds the point store for PlotX / PlotY and SplineYCols curves (set up by
// PlotSpline). For every curve: knots stored as given, then the abscissas
// x_s + j * SplineStep (by repeated addition) strictly inside each segment,
// evaluated on the segment's cubic, and the last knot at the end; at most
// N + SplineSteps - 1 points in exact arithmetic. Rounding can add a point at
// the end of a segment whose length is a whole number of steps; the loop is
// bounded so that a curve never passes its array (rows + SplineSteps values),
// keeping room for the knots still to come.
//
// With a single X column the direction, the monotonic test and the step are
// taken per curve from its own valid rows (the same values for every curve
// when the curves share their valid rows), and each curve keeps its abscissas
// in its own array.
void MakeSplines();

// The drawing routine of PlotSpline's plot menu: the generated points as lines
// without markers, then the host's data points as markers without lines.
// Every hook, MarkerType, CurveStyle, PlotX, PlotY and HoldPlot has its value
// from before the call again afterwards; Redrawable := not HoldPlot.
void DrawSplines();

// Frees every block of the point store and empties it.
void ReleaseSplines();

// Accessors with the shapes of the data-access hooks, over SplineXPoints or
// SplineYPoints (the table's address is the data): point row of curve col
// (MissingValue outside the generated points), the number of points of curve
// col (t unused), and the column counts SplineXCols / SplineYCols.
Real SplineValue(const void* t, std::int32_t row, std::int32_t col);
std::int32_t SplineRows(const void* t, std::int32_t col);
std::int32_t SplineXColCount(const void* t);
std::int32_t SplineYColCount(const void* t);

}  // namespace lumaplot
