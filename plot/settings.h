// The plot engine's settings, which the host assigns between calls, and the
// engine state that the drawing routines, charts, splines and function windows
// share. 32767 (or MissingValue) in a setting means "automatic".
//
// Coordinates: the plot window and the axes box are screen pixels; XLeft / YTop
// are world values at the box's left / top edge, XScale / YScale pixels per unit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

// [SECTION] Settings
inline Byte MarkerSize = 4;             // half-size of the drawn markers, pixels
inline bool GridOn = true;              // dotted grid lines at every tick
inline bool FrameOn = true;             // rectangle around the plot window
inline bool PairedExtremes = false;     // limits over points where X and Y are both present
inline bool ContinuousPattern = false;  // curves drawn with the engine's own pattern line
inline bool XMinOnTick = true;          // axis ends moved outward to a tick
inline bool XMaxOnTick = true;
inline bool YMinOnTick = true;
inline bool YMaxOnTick = true;
inline int LeftMargin = AutomaticSetting;    // character widths
inline int RightMargin = AutomaticSetting;   // character widths
inline int TopMargin = AutomaticSetting;     // character heights
inline int BottomMargin = AutomaticSetting;  // character heights
inline Real AspectRatio = MissingValue;  // pixel aspect for square plots; automatic: the display's
inline bool VerticalYLabel = true;       // Y label vertical at the window's left edge
inline Byte XIntervals = 8;              // largest number of tick intervals
inline Byte YIntervals = 8;
inline std::int8_t TickLength = 4;  // pixels, drawn into the box
inline Byte XDigits = 3;            // steps 10^(1-digits) .. 10^digits - 1 get plain labels
inline Byte YDigits = 3;
inline std::string DriverPath;  // directory of the graphics driver files, up to 80 characters
inline bool HoldPlot = false;   // following plots draw over the picture
inline std::string PlotTitle;   // stored with one blank added on each side
inline std::string XLabel;
inline std::string YLabel;
// Bit patterns of line styles 1..16; 8 and 9 also draw the X and Y grid.
inline OneBased<std::uint16_t, 16> LineStyles = {{0xFFFF, 0x3333, 0x1F1F, 0x007F, 0x07FF, 0x1C7F,
                                                  0x11FF, 0x5555, 0x1111, 0x0101, 0x0001, 0x111F,
                                                  0x0011, 0x0111, 0x01C7, 0x011F}};
// EGA colour values of colours 0..15.
inline std::array<Byte, 16> EgaPalette = {0x00, 0x25, 0x33, 0x2B, 0x24, 0x1D, 0x26, 0x27,
                                          0x37, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
inline bool SquarePlot = false;  // equal scaling of both axes on screen
inline int AxisColor = 255;      // frames, axes, labels, title; 255 = GetMaxColor at start-up

// [SECTION] Engine state
inline int WinLeft = 0, WinTop = 0, WinRight = 0, WinBottom = 0;  // the plot window
inline int BoxLeft = 0, BoxTop = 0, BoxRight = 0, BoxBottom = 0;  // the axes box
inline Real XMin = MissingValue, XMax = MissingValue;             // manual, then in-use limits
inline Real YMin = MissingValue, YMax = MissingValue;
inline bool ManualLimits = false;
inline Real XLeft = 0, YTop = 0, XScale = 1, YScale = 1;
inline Byte SquareAdjustX = 0, SquareKeepMin = 0;
inline const void* PlotX = nullptr;  // the data being drawn
inline const void* PlotY = nullptr;

// [SECTION] Routines

// Opens the display (LUMAPLOT_ADAPTER) with EgaPalette, fixes CharWidth,
// CharHeight, StatusHeight, PlotBottom, the whole plot area as the window, the
// two-colour scheme where needed, AxisColor / EditTextColor, and allocates the
// graphic text buffer. A DriverPath that names no directory is asked for again
// on the text screen; end of input there ends the program. Nothing happens
// while graphics mode is on.
void InitGraphMode();
// Frees the text buffer and leaves graphics mode; InitGraphMode starts it again.
void CloseGraphMode();
// PlotTitle := " " + title + " " (empty for an empty title), cut to 80.
void SetLabels(const std::string& title, const std::string& xText, const std::string& yText);
void HoldOn();
void HoldOff();
// Manual limits; MissingValue is automatic. A pair given with min >= max is
// fatal error 4.
void Axis(Real xMinV, Real yMinV, Real xMaxV, Real yMaxV);
// Cell index (row by row from the top left, from 1) of a rows x cols grid as
// the plot window; starts graphics mode. Index 0 or > rows * cols: fatal error 5.
void SubPlot(Byte rows, Byte cols, Byte index);
// Clears the window, draws the frame and the title (nothing with HoldPlot).
void ClearPlotWindow();
void SquareOn(Byte adjustX, Byte keepMin);
void SquareOff();
void WaitAnyKey();  // typed-ahead keys are discarded, then one key is awaited

}  // namespace lumaplot
