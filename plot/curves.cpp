#include "lumaplot/plot/curves.h"

#include <cmath>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/markers.h"
#include "lumaplot/plot/pattern_line.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {
namespace {

bool Present(Real v) { return v != MissingValue && std::isfinite(v); }

// FirstValidPoint that hands back the point's values, so the drawers read
// every point exactly once.
std::int32_t FirstValid(std::int32_t xCol, std::int32_t yCol, std::int32_t rows, Real& x, Real& y) {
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
  const std::uint16_t pattern = LineStyles[style];
  const int thickness = width == 3 ? ThickWidth : NormWidth;

  // A segment that stays on the pen's pixel can only draw that pixel again.
  // It is skipped where that cannot change the picture, which spares the
  // drawing of most points of a dense curve (many points per pixel column).
  // The pattern line draws it with the bit of the segment's last pixel, so a
  // thin line loses nothing once it has drawn a segment. The device's line
  // draws it with pattern bit 0 (three pixels when thick): nothing is lost
  // when that bit is clear, or for a thin line whose pixel already has the
  // colour (a thin solid line's after its first segment).
  bool skipRepeats = false;  // becomes true once a skip is safe
  bool alwaysSkip = false;
  if (ContinuousPattern) {
    PatternLineStart(pattern, width);
    PatternLine.PenX = penX;
    PatternLine.PenY = penY;
  } else {
    SetLineStyle(UserBitLn, pattern, thickness);
    MoveTo(penX, penY);
    alwaysSkip = (pattern & 1) == 0;
  }
  const bool thin = thickness == NormWidth;
  const bool skipAfterFirst = thin && (ContinuousPattern || pattern == 0xFFFF);
  const bool askPixel = thin && !ContinuousPattern && !alwaysSkip && pattern != 0xFFFF;
  const int drawColour = GetColor();
  int lastX = penX, lastY = penY;
  for (std::int32_t i = start + 1; i <= rows; ++i) {
    x = GetMX(PlotX, i, xCol);
    y = GetMY(PlotY, i, yCol);
    if (!Present(x) || !Present(y)) continue;
    const int px = XToPixel(x), py = YToPixel(y);
    if (px == lastX && py == lastY &&
        (alwaysSkip || skipRepeats || (askPixel && GetPixel(px, py) == drawColour)))
      continue;
    if (ContinuousPattern) {
      PatternLineTo(px, py);
    } else {
      LineTo(px, py);
    }
    lastX = px;
    lastY = py;
    skipRepeats = skipAfterFirst;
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
  // The offset makes up for the widened viewport. Drawing a marker again where
  // the one before stands changes nothing, so dense curves skip it.
  int lastX = XToPixel(x), lastY = YToPixel(y);
  DrawMarker(lastX + s, lastY + s, markerKind);
  for (++i; i <= rows; ++i) {
    x = GetMX(PlotX, i, xCol);
    y = GetMY(PlotY, i, yCol);
    if (!Present(x) || !Present(y)) continue;
    const int px = XToPixel(x), py = YToPixel(y);
    if (px == lastX && py == lastY) continue;
    DrawMarker(px + s, py + s, markerKind);
    lastX = px;
    lastY = py;
  }
}

}  // namespace lumaplot
