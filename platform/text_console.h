// The text screen before and after graphics mode: lines on standard output,
// lines from standard input. Colours and cursor placement are ANSI sequences,
// sent only when standard output is a terminal.
#pragma once

#include <cstddef>
#include <string>

namespace lumaplot {

void TextColor(int color);                // foreground 0..15
void TextBackground(int color);           // background 0..7 (or 0..15)
void NormVideo();                         // the normal text attribute again
void GotoXY(int column, int row);         // from 1
void WriteText(const std::string& text);  // no line end
void WriteLine(const std::string& text = "");
// Reads one line from standard input, at most maxLength characters are kept;
// end of input gives an empty line.
std::string ReadLine(std::size_t maxLength);

}  // namespace lumaplot
