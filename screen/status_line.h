// The status line at the bottom of the graphics screen: its geometry and colour
// scheme, progress messages, the menu bar, the Y/N question and the pause check.
// Every routine here sets the viewport to the whole screen and leaves it so.
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

// Geometry, filled by InitGraphMode.
inline Byte CharWidth = 8;             // width of "A", pixels
inline Byte CharHeight = 8;            // height of "A", pixels
inline Byte StatusHeight = 12;         // rows of the status line
inline std::int16_t PlotBottom = 337;  // last row above the status line

// Colour scheme: background * 16 + foreground.
inline Byte HiliteAttr = 0x60;   // highlighted menu item, input field
inline Byte MenuAttr = 0x9E;     // menu items, prompts, questions
inline Byte MessageAttr = 0x0C;  // progress messages
inline Byte TitleAttr = 0x91;    // menu titles, menu bar background
inline Byte ErrorAttr = 0xC0;    // the error line

inline bool StatusLineOn = true;          // the bottom rows belong to the library
inline std::int16_t EditTextColor = 255;  // colour of the graphic text; 255 = 14 at start-up

// Set by the drawing routines (and LoadScreen): the picture can be rebuilt by
// calling its drawing routine again.
inline bool Redrawable = false;

// The picture under the status line while a question is open with StatusLineOn
// off: a GetImage block from GetMemory and its size in bytes.
inline void* StatusSave = nullptr;
inline std::uint16_t StatusSaveSize = 0;

// Driver and mode in use, written by InitGraphMode (screen image files record them).
inline int GraphDriver = 0;
inline int GraphMode = 0;

// The status line covers the rows GetMaxY - (StatusHeight - 1) .. GetMaxY over
// the whole width; its text has its top at GetMaxY - CharHeight. Everything
// below needs graphics mode.

void FullViewPort();  // SetViewPort(0, 0, GetMaxX, GetMaxY, clipping on)

// The colour for the current display: on CGA, MCGA, Hercules and AT&T 0 stays 0
// and any other colour is GetMaxColor; on EGA monochrome an even colour other
// than 0 becomes colour + 1; unchanged elsewhere.
std::int16_t MapColor(std::int16_t color);

int ColumnX(int column);  // pixel x of text column (from 1)
int RowY(int row);        // pixel y of text row (from 1)

// The whole status line in the background colour of attr.
void ClearStatusLine(Byte attr);

// text (cut to 80 characters) on its own background bar at column col; an empty
// text draws nothing. What passes the right edge is clipped.
void StatusText(int col, const std::string& text, Byte attr);

// ClearStatusLine(attr), then StatusText(col, text, attr).
void StatusMessage(int col, const std::string& text, Byte attr);

// With StatusLineOn off, keep / put back the picture under the status line.
void SaveStatusArea();
void RestoreStatusArea();

// Asks in MenuAttr at column 2; only y, Y, n and N answer.
bool AskYesNo(const std::string& prompt);

// After KeyPressed: reads the key; when it is key, stop := AskYesNo(prefix +
// "Terminate Y/N ?"), else the key is swallowed and stop is false.
void CheckBreakKey(std::uint16_t key, const std::string& prefix, bool& stop);

// items: "$ Continue $ Edit $ ... $". Returns the number (from 1) of the item
// chosen with the arrows (wrapping round) and Enter; typed-ahead keys are
// discarded. Alt-X asks "Terminate programm  Y/N ?": Y leaves graphics mode and
// ends the program, N draws the menu again on item 1. A menu without any item
// returns 0 on Enter.
std::uint16_t MenuBar(const std::string& title, const std::string& items);

}  // namespace lumaplot
