// The emulated graphics device: a software framebuffer of one byte per pixel
// (a colour index) behind the classic graphics-library interface that the
// plotting code is written against.
//
// Coordinates are integer pixels, origin top left, y downwards, relative to the
// current viewport (see platform/types.h for the glossary). Every call clips to
// the viewport and to the screen, whatever the coordinates, so no call can write
// outside the framebuffer. Nothing here presents the picture: the displays show
// it only when the program waits for or polls the keyboard.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumaplot {

// [SECTION] Drivers, modes and results

// Driver numbers as the graphics library reports them.
enum GraphDriverNumber : int {
  Detect = 0,
  CGA = 1,
  MCGA = 2,
  EGA = 3,
  EGA64 = 4,
  EGAMono = 5,
  IBM8514 = 6,
  HercMono = 7,
  ATT400 = 8,
  VGA = 9,
  PC3270 = 10,
};

// Mode numbers of the emulated adapters (the high-resolution mode of each).
enum GraphModeNumber : int {
  HercMonoHi = 0,
  EGAHi = 1,
  VGAHi = 2,
  CGAHi = 4,
};

// GraphResult codes.
enum GraphResultCode : int {
  GrOk = 0,
  GrNoInitGraph = -1,
  GrNotDetected = -2,
  GrFileNotFound = -3,
  GrInvalidDriver = -4,
  GrNoLoadMem = -5,
  GrInvalidMode = -10,
  GrError = -11,
  GrIOError = -12,
};

// [SECTION] Attribute constants

enum LineStyleKind : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum LineThickness : int { NormWidth = 1, ThickWidth = 3 };

enum FillPatternKind : int {
  EmptyFill = 0,
  SolidFill = 1,
  LineFill = 2,
  LtSlashFill = 3,
  SlashFill = 4,
  BkSlashFill = 5,
  LtBkSlashFill = 6,
  HatchFill = 7,
  XHatchFill = 8,
  InterleaveFill = 9,
  WideDotFill = 10,
  CloseDotFill = 11,
};

enum TextJustification : int {
  LeftText = 0,
  CenterText = 1,
  RightText = 2,
  BottomText = 0,
  TopText = 2,
};

enum TextFont : int { DefaultFont = 0 };
enum TextDirection : int { HorizDir = 0, VertDir = 1 };
enum PutImageOp : int { CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

inline constexpr bool ClipOn = true;
inline constexpr bool ClipOff = false;

// 16 palette entries, each an EGA colour value 0..63 (rgbRGB bits).
using PaletteValues = std::array<std::uint8_t, 16>;

// [SECTION] Mode

// Reports the emulated adapter chosen by LUMAPLOT_ADAPTER (ega, vga, cga,
// hercules; default ega) as driver and mode numbers. Another name ends the
// run as a bad setting (platform/environment.h).
void DetectGraph(int& driver, int& mode);

// Opens the emulated adapter. driver 0 detects it; path must name an existing
// directory (empty: the current directory), matched without regard to letter
// case. Sets GraphResult: 0, -3 for a path that names no directory, -2 when a
// window was required (LUMAPLOT_DISPLAY=window) and none can be opened, -4
// for a driver number that no emulated adapter has. The key script settings
// are read here too, so that a bad one ends the run before anything is drawn.
void InitGraph(int& driver, int& mode, const std::string& path);

// The result of the last graphics operation that sets one; reading it resets it to 0.
int GraphResult();

// The message of a GraphResult code. For -3 it ends with the path tried, in
// brackets: "Device driver file not found (/NO/SUCH)".
std::string GraphErrorMsg(int code);

// Leaves graphics mode and closes the display.
void CloseGraph();

// Back to the text screen without freeing the device (a message follows on the
// text console).
void RestoreCrtMode();

// True between a successful InitGraph and CloseGraph / RestoreCrtMode.
bool GraphOpen();
// True while graphics mode shows its picture in a window; false headless (the
// pictures go to snapshots) and before graphics mode. A program that needs a
// person at the keyboard can tell the two apart.
bool GraphInAWindow();

// [SECTION] Screen

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void ClearViewPort();  // fills the viewport with the background colour, pen to (0, 0)
void ClearDevice();    // the whole screen, viewport reset to the screen
int GetMaxX();
int GetMaxY();
// Pixel shape of the adapter on a 4:3 monitor: a pixel is xasp / yasp as wide as high.
void GetAspectRatio(int& xasp, int& yasp);

// [SECTION] Drawing

void MoveTo(int x, int y);
void LineTo(int x, int y);  // in the current line style; moves the pen

// A point of a polyline, viewport relative.
struct LinePoint {
  int X = 0;
  int Y = 0;
};

// Draws from the pen through points[0], ..., points[count - 1] and leaves the
// pen on the last: exactly the pixels of LineTo called for each point in turn,
// in the current colour, line style and thickness. Thin solid lines, the lines
// of dense curves, go a way of their own without LineTo's work per call.
void PolyLineTo(const LinePoint* points, std::size_t count);

// The pattern line: a polyline whose 16-bit pattern runs on across its
// corners instead of starting again at each segment (the plot engine's curves
// with ContinuousPattern), stepped by a rule of its own. A segment from
// (x0, y0) to (x1, y1) takes one step more than its longer side: with
// DX' = x1 - x0 and DY' = y1 - y0 each extended by one away from zero and N
// the larger of |DX'| and |DY'|, pixel I = 0 .. N - 1 lies at
// (x0 + DX' * I / N, y0 + DY' * I / N), dividing towards zero, and is drawn
// when pattern bit (phase + I) mod 16 is set (bit 0 first). Its last pixel is
// the end point and the first of the next segment, drawn again with the same
// bit. ThickWidth adds the pixels above and below each pixel of a segment
// wider than high, left and right of any other; any other thickness draws one
// pixel wide.
struct PatternPen {
  int X = 0, Y = 0;  // viewport relative
  int Phase = 0;     // the pattern bit of the pen's pixel, 0..15
};
// Draws from the pen through points[0], ..., points[count - 1] in the current
// colour, clipped like every call, and leaves the pen on the last point with
// the bit of its pixel. The device's own pen and line style stay as they are.
void PatternPolyLine(PatternPen& pen, const LinePoint* points, std::size_t count,
                     std::uint16_t pattern, int thickness);
void Line(int x1, int y1, int x2, int y2);
int GetX();
int GetY();
void Rectangle(int x1, int y1, int x2, int y2);  // outline in the line style and width
void Bar(int x1, int y1, int x2, int y2);        // filled, corners inclusive, no outline
void Circle(int x, int y, int radius);           // y radius = radius * xasp / yasp
// Filled sector, angles in whole degrees anticlockwise from 3 o'clock, outlined
// in the current colour; the y radius follows the aspect ratio like Circle.
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);  // 0 outside the screen

// [SECTION] Attributes

void SetColor(int color);
int GetColor();
void SetBkColor(int color);
int GetBkColor();
int GetMaxColor();
// style: SolidLn .. UserBitLn; pattern is used for UserBitLn; thickness 1 or 3.
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int color);
// Takes effect on the 16-colour adapters only.
void SetAllPalette(const PaletteValues& palette);

// [SECTION] Text: the 8 x 8 code page 437 font, magnification 1 or 2

void SetTextJustify(int horiz, int vert);
void SetTextStyle(int font, int direction, int charSize);
void OutTextXY(int x, int y, const std::string& text);
void OutText(const std::string& text);  // at the pen; moves it for left-justified text
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// [SECTION] Images
//
// Layout of an image buffer: width and height as two little-endian 16-bit
// numbers, then width * height bytes, one colour index per pixel, row by row.

inline constexpr std::uint32_t ImageHeaderSize = 4;
std::uint32_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* bitmap);
// Puts the image with its top-left corner at (x, y); whatever falls outside the
// viewport is clipped.
void PutImage(int x, int y, const void* bitmap, int op);

}  // namespace lumaplot
