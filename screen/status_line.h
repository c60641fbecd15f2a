// The status line at the bottom of the graphics screen: its geometry and colour
// scheme, progress messages, the menu bar, the Y/N question and the pause check.
// Every routine here sets the viewport to the whole screen and leaves it so.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace lumaplot {

// Geometry, filled by InitGraphMode.
inline Byte CharWidth = 8;             // width of "A", pixels
inline Byte CharHeight = 8;            // height of "A", pixels
inline Byte StatusHeight = 12;         // rows of the status line
inline std::int16_t PlotBottom = 337;  // last row above the status line

// Colour scheme: background * 16 + foreground.
inline Byte HiliteAttr = 0x60;    // highlighted menu item, input field
inline Byte MenuAttr = 0x9E;      // menu items, prompts, questions
inline Byte MessageAttr = 0x0C;   // progress messages
inline Byte TitleAttr = 0x91;     // menu titles, menu bar background
inline Byte ErrorAttr = 0xC0;     // the error line

inline bool StatusLineOn = true;        // the bottom rows belong to the library
inline std::int16_t EditTextColor = 255;  // colour of the graphic text; 255 = 14 at start-up

// Set by the drawing routines (and LoadScreen): the picture can be rebuilt by
// calling its drawing routine again.
inline bool Redrawable = false;

// Driver and mode in use, written by InitGraphMode (screen image files record them).
inline int GraphDriver = 0;
inline int GraphMode = 0;

void FullViewPort();
std::int16_t MapColor(std::int16_t color);
int ColumnX(int column);   // pixel x of text column (from 1)
int RowY(int row);         // pixel y of text row (from 1)
void ClearStatusLine(Byte attr);
void StatusText(int col, const std::string& text, Byte attr);
void StatusMessage(int col, const std::string& text, Byte attr);
void SaveStatusArea();
void RestoreStatusArea();
bool AskYesNo(const std::string& prompt);
void CheckBreakKey(std::uint16_t key, const std::string& prefix, bool& stop);
std::uint16_t MenuBar(const std::string& title, const std::string& items);

}  // namespace lumaplot
