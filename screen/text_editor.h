// The graphic text editor: text typed in a grid of character cells over the
// picture, kept in TextBuffer so that it can be drawn again, erased, saved and
// loaded; limited to one line it is the input field of the status line.
//
// Cells: column c and row r (from 1) of an editing area with corner (x1, y1)
// start at pixel (x1 + (c - 1) * CharWidth, y1 + (r - 1) * CharHeight).
// Character position c of a line is shown in column c; a tab marks an empty
// cell inside a line and is never drawn.
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

// Set by the file-name prompts: the last AskLine of a menu ended with ESC.
inline bool InputCancelled = false;

// Edits TextBuffer in the area (x1, y1)-(x2, y2), screen pixels, until a key
// equal to exitKey1 or exitKey2 has been handled; lastKey is the last key read.
// attr is background * 16 + text colour. The full editor (singleLine false)
// edits line r in row r and shows line, column and Ins/Owr in the status line;
// the single-line editor edits line 0 in its one row and leaves the status
// line alone. Starts in insert mode at row 1, column 1.
void EditText(bool singleLine, int x1, int y1, int x2, int y2, Byte attr, std::uint16_t exitKey1,
              std::uint16_t exitKey2, std::uint16_t& lastKey);

// Draws every character of lines 1 .. TextLines - 1 that is not a tab in its
// cell of the whole screen, in MapColor(EditTextColor), each cell first cleared
// to the background colour.
void ShowText();

// Empties every line, 0 .. TextLines - 1; the screen is not changed.
void EraseText();

// One-line input in the status line: the prompt in attr, then a field of
// maxLen columns (fewer when the screen is narrower) in fieldAttr showing s.
// cancelled := the input ended with ESC (else Enter); s := the field's text
// without blanks, also when cancelled.
void AskLine(const std::string& prompt, std::string& s, Byte attr, Byte fieldAttr, Byte maxLen,
             bool& cancelled);

// Bar in the current fill style from (x, y) to (x + CharWidth - 1, y +
// CharHeight), one row more than the cell, then ch at (x, y) in the current
// colour. Viewport-relative pixels.
void DrawCharCell(int x, int y, char ch);

}  // namespace lumaplot
