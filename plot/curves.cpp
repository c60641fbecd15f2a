#include "plot/curves.h"

#include <cmath>

#include "platform/graph.h"
#include "plot/axes.h"
#include "plot/data_hooks.h"
#include "plot/markers.h"
#include "plot/pattern_line.h"
#include "plot/settings.h"
#include "screen/status_line.h"

namespace lumaplot {
namespace {

bool Present(Real v) { return v != MissingValue && std::isfinite(v); }

// FirstValidPoint that hands back the point's values, so the drawers read
// every point exactly once.
std::int32_t FirstValid(std::int32_t xCol, std::int32_t yCol, std::int32_t rows, Real& x,
                        Real& y) {
  for (std::int32_t i = 1; i <= rows; ++i) {
    x = GetMX(PlotX, i, xCol);
    if (!Present(x)) continue;
    y = GetMY(PlotY, i, yCol);
    if (Present(y)) return i;
  }
  return rows + 1;
}

}  // namespace

std::int32_t FirstValidPoint(std::int32_t xCol, std::int32_t yCol) {
  Real x = 0, y = 0;
  return FirstValid(xCol, yCol, NRowX(PlotX, xCol), x, y);
}

void DrawCurveLine(std::int32_t xCol, std::int32_t yCol, Byte color, Byte width, Byte style) {
  // Style 0 is no line; styles beyond the table (from a host's hook) are
  // treated the same rather than read outside LineStyles.
  if (style == 0 || style > LineStyles.Size()) return;
  const std::int32_t rows = NRowX(PlotX, xCol);
  Real x = 0, y = 0;
  const std::int32_t start = FirstValid(xCol, yCol, rows, x, y);
  if (start > rows) return;

  const int penX = XToPixel(x);
  const int penY = YToPixel(y);
  SetViewPort(BoxLeft, BoxTop, BoxRight, BoxBottom, ClipOn);
  SetColor(MapColor(color));
  const int thickness = width == 3 ? ThickWidth : NormWidth;

  if (ContinuousPattern) {
    PatternLineStart(LineStyles[style], width);
    PatternLine.PenX = penX;
    PatternLine.PenY = penY;
    for (std::int32_t i = start + 1; i <= rows; ++i) {
      x = GetMX(PlotX, i, xCol);
      y = GetMY(PlotY, i, yCol);
      if (Present(x) && Present(y)) PatternLineTo(XToPixel(x), YToPixel(y));
    }
  } else {
    SetLineStyle(UserBitLn, LineStyles[style], thickness);
    MoveTo(penX, penY);
    for (std::int32_t i = start + 1; i <= rows; ++i) {
      x = GetMX(PlotX, i, xCol);
      y = GetMY(PlotY, i, yCol);
      if (Present(x) && Present(y)) LineTo(XToPixel(x), YToPixel(y));
    }
  }
}

void DrawCurveMarkers(std::int32_t xCol, std::int32_t yCol, Byte markerKind, Byte markerColour) {
  if (markerKind == NoMarker) return;
  const int s = MarkerSize;
  SetViewPort(BoxLeft - s, BoxTop - s, BoxRight + s, BoxBottom + s, ClipOn);
  SetColor(MapColor(markerColour));
  SetLineStyle(SolidLn, 0, NormWidth);
  SetTextJustify(LeftText, TopText);

  const std::int32_t rows = NRowX(PlotX, xCol);
  Real x = 0, y = 0;
  std::int32_t i = FirstValid(xCol, yCol, rows, x, y);
  if (i > rows) return;
  // The offset makes up for the widened viewport.
  DrawMarker(XToPixel(x) + s, YToPixel(y) + s, markerKind);
  for (++i; i <= rows; ++i) {
    x = GetMX(PlotX, i, xCol);
    y = GetMY(PlotY, i, yCol);
    if (Present(x) && Present(y)) DrawMarker(XToPixel(x) + s, YToPixel(y) + s, markerKind);
  }
}

}  // namespace lumaplot
