// Function windows and dynamic plotting: up to 16 windows, each a plot window
// with fixed axis limits drawn at once by InitWindow, and DPlot, which steps
// time t from 1 upward and extends every curve of every window by one segment
// and marker per step, calling the host's functions as it goes. Curves are
// computed while they are drawn, not stored; nothing is rescaled or scrolled.
//
// Coordinates: a window's box is screen pixels; LastPoint holds pixels relative
// to the box's top-left corner (what XToPixel / YToPixel give).
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr int MaxWindows = 16;
// Curves over all windows together: LastPoint has one slot per (window,
// function) pair.
inline constexpr int MaxWindowCurves = 16;
// Function numbers run from 1 to this.
inline constexpr int MaxWindowFunction = 16;

// One defined window: the plot engine's mapping and axes box as InitWindow
// drew them, and the functions whose curves it shows.
struct FunctionWindow {
  Real YTop = 0;    // Y value at the box's top edge
  Real XLeft = 0;   // X value at the box's left edge
  Real XScale = 1;  // pixels per X unit
  Real YScale = 1;  // pixels per Y unit
  std::int16_t BoxLeft = 0, BoxTop = 0, BoxRight = 0, BoxBottom = 0;  // screen pixels
  Byte FuncCount = 0;                                                 // functions shown, 1..16
  OneBased<Byte, MaxWindowFunction> Funcs{};  // their numbers, increasing; 1..FuncCount used
  bool operator==(const FunctionWindow&) const = default;
};

// The x or y value of function f at time step t (from 1). Each is called
// exactly once for every step of every curve.
using WindowFunctionHook = Real (*)(std::int32_t t, std::int32_t f);

struct PixelPoint {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  bool operator==(const PixelPoint&) const = default;
};

inline OneBased<FunctionWindow, MaxWindows> WindowTable{};  // in the order of definition
inline Byte WindowCount = 0;                                // windows defined since the last DPlot
inline WindowFunctionHook FuncX = nullptr;                  // set by DPlot
inline WindowFunctionHook FuncY = nullptr;
// The end of each curve drawn so far; slot k is the k-th (window, function)
// pair counted over all windows in order.
inline OneBased<PixelPoint, MaxWindowCurves> LastPoint{};

// Defines and draws a window in the current plot window (SubPlot): the limits
// become the manual limits (Axis) and are used unchanged as the axis limits;
// the window is cleared, framed, titled and gets its axes now, and keeps the
// mapping and box DrawAxes set (while HoldPlot is set nothing is drawn and the
// window takes over the picture's mapping). functions: the numbers 1..16 of
// the curves shown; 0 is ignored. Fatal errors from "InitWindow":
//   24 "Too many windows"                a 17th window, or a window whose
//                                        functions would bring the curves of
//                                        all windows above 16
//   25 "Invalid function number"         a number from 17 to 255
//   26 "Window functions not specified"  no number from 1 to 16
// and from "Axis" 4 "Invalid borders" when a minimum is not below its maximum.
void InitWindow(Real xMin, Real yMin, Real xMax, Real yMax, const ByteSet& functions);

// Draws the functions fx, fy into the defined windows step by step (RunDPlot
// in the plot menu) and returns when the user leaves the menu. The number of
// steps of function f is NRowY(nullptr, f): the host installs an NRowY hook
// that ignores its data argument. The picture is marked not redrawable, and
// the windows must be defined again for the next DPlot. Fatal errors from
// "DPlot": 27 "Windows are not initialised" with no window defined, 15
// "Function not defined" for a missing function.
void DPlot(WindowFunctionHook fx, WindowFunctionHook fy);

// The drawing routine of DPlot. Start points (step 1) for every function;
// then for t = 2, 3, ...: windows in definition order, their functions in
// increasing number, FuncX before FuncY, step t of every curve before step
// t + 1 of any. A step at which either function gives NaN has no point: the
// curve goes on from its last point. Attributes are read for every segment and marker: CurveStyle
// (0: no line, else a solid line), CurveWidth, CurveColor, MarkerType (0: no
// marker), MarkerColor. Segments are clipped to the window's box, markers to
// the box widened by MarkerSize. A key pressed meanwhile: Esc asks
// "Terminate Y/N ?" (Y stops and keeps what is drawn, N goes on), any other key
// only redraws the message. The run ends at the first step that no function
// has (NRowY below t for every one): with fixed step counts that is after
// the longest curve, and a host whose counts fall while the run goes on ends
// it so. Empties the window list.
void RunDPlot();

}  // namespace lumaplot
