// The small public routines that set titles, manual limits, sub-plot cells,
// overlay mode and square scaling, and the clearing of the plot window.
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

bool BothGiven(Real a, Real b) { return a != MissingValue && b != MissingValue; }

}  // namespace

void SetLabels(const std::string& title, const std::string& xText, const std::string& yText) {
  // The blanks keep the frame line, which runs through the title, off its text.
  PlotTitle = title.empty() ? "" : Cut(" " + Cut(title) + " ");
  XLabel = Cut(xText);
  YLabel = Cut(yText);
}

void HoldOn() { HoldPlot = true; }
void HoldOff() { HoldPlot = false; }

void Axis(Real xMinV, Real yMinV, Real xMaxV, Real yMaxV) {
  if (BothGiven(xMinV, xMaxV) && xMinV >= xMaxV) NewError(true, "Axis", "", ErrInvalidBorders);
  if (BothGiven(yMinV, yMaxV) && yMinV >= yMaxV) NewError(true, "Axis", "", ErrInvalidBorders);
  XMin = xMinV;
  XMax = xMaxV;
  YMin = yMinV;
  YMax = yMaxV;
  ManualLimits = xMinV != MissingValue || xMaxV != MissingValue || yMinV != MissingValue ||
                 yMaxV != MissingValue;
}

void SubPlot(Byte rows, Byte cols, Byte index) {
  // Index 0 names no cell either; it also keeps an empty grid from dividing by 0.
  if (index == 0 || index > rows * cols) NewError(true, "SubPlot", "", ErrInvalidWindowNumber);
  InitGraphMode();
  const int row = (index - 1) / cols + 1;
  const int col = (index - 1) % cols + 1;
  const int h = (PlotBottom + 1) / rows;
  const int w = (GetMaxX() + 1) / cols;
  WinTop = (row - 1) * h;
  WinBottom = row * h - 1;
  WinLeft = (col - 1) * w;
  WinRight = col * w - 1;
}

void ClearPlotWindow() {
  if (HoldPlot) return;
  SetViewPort(WinLeft, WinTop, WinRight, WinBottom, ClipOn);
  ClearViewPort();
  FullViewPort();
  SetColor(AxisColor);
  if (FrameOn) {
    SetLineStyle(SolidLn, 0, NormWidth);
    const int top = PlotTitle.empty() ? WinTop : WinTop + CharHeight / 2;
    Rectangle(WinLeft, top, WinRight, WinBottom);
  }
  if (!PlotTitle.empty()) {
    SetTextJustify(LeftText, TopText);
    const int width = TextWidth(PlotTitle);
    int x = WinLeft + (WinRight - WinLeft - width) / 2;
    if (x < WinLeft) x = WinLeft;
    SetFillStyle(EmptyFill, GetBkColor());
    Bar(x, WinTop, x + width, WinTop + CharHeight);
    OutTextXY(x, WinTop + 1, PlotTitle);
  }
}

void SquareOn(Byte adjustX, Byte keepMin) {
  SquareAdjustX = adjustX;
  SquareKeepMin = keepMin;
  SquarePlot = true;
}

void SquareOff() { SquarePlot = false; }

void WaitAnyKey() { WaitKey(); }

}  // namespace lumaplot
