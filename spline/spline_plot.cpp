#include "lumaplot/spline/spline_plot.h"

#include <algorithm>
#include <cmath>

#include "lumaplot/platform/program.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/plot_menu.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/spline/global_spline.h"
#include "lumaplot/spline/local_spline.h"

namespace lumaplot {
namespace {

[[noreturn]] void Fail(std::uint16_t code, const std::string& param = "") {
  NewError(true, "PlotSpline", param, code);
  EndProgram();  // not reached: a fatal report ends the program
}

// A row is left out of a curve when its X or Y is missing; values that are not
// finite count as missing, as everywhere data are scanned.
bool Present(Real v) { return v != MissingValue && std::isfinite(v); }

// A row count from a hook, as the 16-bit count it is used as (negative: none).
std::int32_t RowsOf(std::int32_t rows) { return std::max<std::int32_t>(rows, 0); }

// Values of a point array: the column's rows plus the spare SplineSteps.
std::uint32_t PointCapacity(std::int32_t rows) {
  return static_cast<std::uint32_t>(RowsOf(rows)) + SplineSteps;
}

Real* NewPointArray(std::uint16_t values) {
  void* block = nullptr;
  GetMemory(block, static_cast<std::uint16_t>(values * sizeof(Real)));
  return static_cast<Real*>(block);
}

void FreePointArray(Real*& points, std::uint16_t values) {
  void* block = points;
  FreeMemory(block, static_cast<std::uint16_t>(values * sizeof(Real)));
  points = nullptr;
}

// Point k (from 1) of an array.
Real& At(Real* points, std::int32_t k) { return points[k - 1]; }

void FindValidRows(const void* x, const void* y, std::int32_t rows) {
  ValidCount = 0;
  const std::int32_t room = ValidRowsSize / static_cast<std::int32_t>(sizeof(std::uint16_t));
  for (std::int32_t i = 1; i <= rows && ValidCount < room; ++i) {
    // Y is not read for a row whose X is missing.
    if (Present(GetMX(x, i, XCol)) && Present(GetMY(y, i, CurveCol))) {
      ValidRows[ValidCount++] = static_cast<std::uint16_t>(i);
    }
  }
}

// Direction and step from the curve's own knots; its X must be strictly
// monotonic in row order.
void FindDirectionAndStep() {
  const std::int32_t n = ValidCount;
  SplineDirection = KnotX(n) > KnotX(1) ? 1 : -1;
  for (std::int32_t k = 2; k <= n; ++k) {
    if (!(SplineDirection * KnotX(k) > SplineDirection * KnotX(k - 1))) Fail(ErrNotAFunction);
  }
  SplineStep = (KnotX(n) - KnotX(1)) / SplineSteps;
}

// Knots as given, the steps strictly inside each segment evaluated on its
// cubic, the last knot at the end. Returns the number of points.
std::int32_t GeneratePoints(Real* xp, Real* yp, std::int32_t capacity) {
  const std::int32_t n = ValidCount;
  std::int32_t k = 1;
  for (std::int32_t s = 1; s <= n - 1; ++s) {
    SegmentX0 = KnotX(s);
    SegmentX1 = KnotX(s + 1);
    SegmentY0 = KnotY(s);
    SegmentY1 = KnotY(s + 1);
    const SplineEvaluator evaluate = GlobalSpline ? GlobalSegment(s) : LocalSegment(s);

    At(xp, k) = SegmentX0;
    At(yp, k) = SegmentY0;
    ++k;
    At(xp, k) = SegmentX0 + SplineStep;
    // A step point is taken only while the knots s + 1 .. n still fit after it.
    const std::int32_t lastStep = capacity - (n - s);
    while (SplineDirection * At(xp, k) < SplineDirection * SegmentX1 && k <= lastStep) {
      At(yp, k) = evaluate(At(xp, k));
      ++k;
      At(xp, k) = At(xp, k - 1) + SplineStep;
    }
  }
  At(xp, k) = KnotX(n);  // overwrites the abscissa the last loop left behind
  At(yp, k) = KnotY(n);
  return k;
}

// The drawing's attribute hooks: line style 0 draws no line, marker type 0 no marker.
Byte NoLine(std::int32_t) { return 0; }
Byte NoMarker(std::int32_t) { return 0; }

}  // namespace

Real KnotX(std::int32_t k) { return GetMX(PlotX, ValidRows[k - 1], XCol); }
Real KnotY(std::int32_t k) { return GetMY(PlotY, ValidRows[k - 1], CurveCol); }

void PlotSpline(const void* x, const void* y) {
  InitGraphMode();
  const std::int32_t colsX = NColX(x);
  const std::int32_t colsY = NColY(y);
  if (colsY != colsX && colsX != 1) Fail(ErrColumnCount);
  // The store has 16 entries; a Y without columns would give an empty picture
  // with no Y range.
  if (colsY < 1 || colsY > MaxSplineCurves) Fail(ErrColumnCount);
  for (std::int32_t i = 1; i <= colsY; ++i) {
    const std::int32_t j = colsX == 1 ? 1 : i;
    if (NRowY(y, i) != NRowX(x, j)) Fail(ErrRowCount);
  }
  // SplineSteps divides the X range.
  if (SplineSteps == 0) Fail(ErrMessage, "SplineSteps must be 1 or more");
  for (std::int32_t i = 1; i <= colsY; ++i) {
    if (PointCapacity(NRowY(y, i)) * sizeof(Real) > MaxBlockBytes) Fail(ErrTooManyElements);
  }

  SplineXCols = colsY;  // every curve has its own abscissas
  SplineYCols = colsY;
  PlotX = x;
  PlotY = y;

  if (PairedExtremes) {
    FindExtremes(XMin, XMax, x, y, NColX, NColY, NRowX, NRowY, GetMX, GetMY);
  } else {
    FindLimits(XMin, XMax, x, 1, colsX, NRowX, GetMX);
  }
  MakeSplines();
  // The Y axis covers the curves where they swing beyond the data.
  FindLimits(YMin, YMax, &SplineYPoints, 1, SplineYCols, SplineRows, SplineValue);
  PlotMenu(DrawSplines);
  ReleaseSplines();
}

void MakeSplines() {
  if (StatusLineOn) StatusMessage(2, "Making spline...", MessageAttr);
  const void* x = PlotX;
  const void* y = PlotY;
  const bool sharedX = NColX(x) == 1;

  for (CurveCol = 1; CurveCol <= SplineYCols; ++CurveCol) {
    const std::int32_t rows = RowsOf(NRowY(y, CurveCol));
    XCol = sharedX ? 1 : CurveCol;

    const std::int32_t xRows = RowsOf(NRowX(x, XCol));
    void* rowsBlock = nullptr;
    ValidRowsSize = static_cast<std::uint16_t>(xRows * sizeof(std::uint16_t));
    GetMemory(rowsBlock, ValidRowsSize);
    ValidRows = static_cast<std::uint16_t*>(rowsBlock);
    SplineYCapacity[CurveCol] = static_cast<std::uint16_t>(PointCapacity(rows));
    SplineYPoints[CurveCol] = NewPointArray(SplineYCapacity[CurveCol]);
    SplineXCapacity[CurveCol] = static_cast<std::uint16_t>(PointCapacity(xRows));
    SplineXPoints[CurveCol] = NewPointArray(SplineXCapacity[CurveCol]);

    FindValidRows(x, y, rows);
    if (ValidCount < 2) Fail(ErrNotEnoughDots);
    FindDirectionAndStep();
    if (GlobalSpline) MakeMoments();

    const std::int32_t capacity = std::min(SplineXCapacity[CurveCol], SplineYCapacity[CurveCol]);
    SplineCounts[CurveCol] =
        GeneratePoints(SplineXPoints[CurveCol], SplineYPoints[CurveCol], capacity);

    FreeMemory(rowsBlock, ValidRowsSize);
    ValidRows = nullptr;
  }
}

void DrawSplines() {
  const bool hold = HoldPlot;
  const ElementHook getX = GetMX, getY = GetMY;
  const RowCountHook rowsX = NRowX, rowsY = NRowY;
  const ColumnCountHook colsX = NColX, colsY = NColY;
  const AttributeHook markerType = MarkerType;
  const void* plotX = PlotX;
  const void* plotY = PlotY;

  // The generated points, as lines.
  GetMX = SplineValue;
  GetMY = SplineValue;
  NRowX = SplineRows;
  NRowY = SplineRows;
  NColX = SplineXColCount;
  NColY = SplineYColCount;
  MarkerType = NoMarker;
  PlotX = &SplineXPoints;
  PlotY = &SplineYPoints;
  DrawPlot();

  // The host's data points, as markers over them.
  MarkerType = markerType;
  const AttributeHook curveStyle = CurveStyle;
  CurveStyle = NoLine;
  GetMX = getX;
  GetMY = getY;
  NRowX = rowsX;
  NRowY = rowsY;
  NColX = colsX;
  NColY = colsY;
  PlotX = plotX;
  PlotY = plotY;
  HoldOn();
  DrawPlot();

  CurveStyle = curveStyle;
  HoldOff();
  HoldPlot = hold;
  Redrawable = !HoldPlot;
}

void ReleaseSplines() {
  for (std::int32_t i = 1; i <= MaxSplineCurves; ++i) {
    if (SplineXPoints[i] != nullptr) FreePointArray(SplineXPoints[i], SplineXCapacity[i]);
    if (SplineYPoints[i] != nullptr) FreePointArray(SplineYPoints[i], SplineYCapacity[i]);
    SplineCounts[i] = 0;
    SplineXCapacity[i] = 0;
    SplineYCapacity[i] = 0;
  }
  SplineXCols = 0;
  SplineYCols = 0;
}

Real SplineValue(const void* t, std::int32_t row, std::int32_t col) {
  if (col < 1 || col > MaxSplineCurves) return MissingValue;
  Real* points = (*static_cast<const SplinePointTable*>(t))[static_cast<std::size_t>(col)];
  if (points == nullptr || row < 1 || row > SplineCounts[static_cast<std::size_t>(col)]) {
    return MissingValue;
  }
  return At(points, row);
}

std::int32_t SplineRows(const void*, std::int32_t col) {
  if (col < 1 || col > MaxSplineCurves) return 0;
  return SplineCounts[static_cast<std::size_t>(col)];
}

std::int32_t SplineXColCount(const void*) { return SplineXCols; }
std::int32_t SplineYColCount(const void*) { return SplineYCols; }

}  // namespace lumaplot
