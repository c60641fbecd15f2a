// Screen printing: the picture above the status line dumped to a dot-matrix
// printer with 8-dot bit-image commands, in bands of 8 pixel rows.
//
// Byte stream: ESC "3" 24 (line spacing of 8 dots); for each band and each
// pass, ESC "*" m (ESC "L" for m = 1), the low and high byte of the column
// count, one byte per column, CR; after the passes of a band one LF; at the
// end ESC "2" (the default spacing). A column byte has the band's top row in
// bit 7 and its bottom row in bit 0; a bit is set when the pixel's colour is
// not 0 and its row is not below PlotBottom.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr int PrinterPort1 = 1;  // the first parallel printer

// Print menu (Single, Twice, Quit), then the printout. invert prints the
// background black. density is the bit-image mode m after m := density mod 7,
// 0 and 5 giving 4. direct reads the pixels from display memory plane 0 instead
// of their colours (no caller of the library passes true). ESC during the
// printout asks whether to stop; stopping sends nothing more, not even the
// closing ESC "2". Quit sends nothing at all. A printer that is not ready when
// Single or Twice is chosen, or that stops taking bytes part way (its file on
// a full disk), gives error 28 and the menu again.
void PrintScreen(bool invert, Byte density, bool direct);

// True when the printer port reports no input/output error.
bool PrinterReady(Byte port);

// Sends one byte to the first printer; its status is not looked at.
void PrinterSend(Byte b);

// The print column byte of column x in band (rows 8 * band .. 8 * band + 7),
// pixel by pixel: from the colours (GetPixel, which needs the full-screen
// viewport) or, direct, from display memory plane 0 (bit 0 of the colours).
Byte BandByte(int x, int band, bool direct);

// The column bytes of a whole band, GetMaxX + 1 of them, from whole rows of the
// framebuffer: what BandByte gives for each column, at a small part of its cost.
void BandBytes(int band, bool direct, Byte* columns);

// The bit-image mode a density selects.
Byte DensityMode(Byte density);

// Sends one band: for each pass the bit-image command, the column count and
// the column bytes (inverted when asked), then CR; after the passes one LF.
void PrintBand(int band, int passes, Byte mode, bool invert, bool direct);

}  // namespace lumaplot
