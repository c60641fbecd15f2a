// Rendering a printer file of the library's screen printing onto paper: the
// dot-matrix bit-image commands replayed on a page picture, so that a printout
// can be looked at without a printer.
//
// Understood, as an 8-pin printer of this command set does them:
//   ESC "3" n     line spacing n/216 inch
//   ESC "2"       line spacing 1/6 inch (the printer's default)
//   ESC "@"       printer reset: default spacing, head to the left margin
//   ESC "*" m nL nH d...   nL + 256 * nH column bytes in bit-image mode m:
//                 0 60, 1 120, 2 120, 3 240, 4 80, 5 72, 6 90 dots per inch
//   ESC "K" / "L" / "Y" / "Z"  the same as ESC "*" 0 / 1 / 2 / 3
//   CR            head back to the left margin, no paper feed
//   LF            paper feed by the line spacing
//   FF            paper feed to the top of the next page
// A column byte has its top dot in bit 7; dots are 1/72 inch apart. Anything
// else in the file, or a command cut short by the end of the file, is an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumaplot::tools {

inline constexpr int PaperDpi = 216;              // page picture pixels per inch
inline constexpr int PaperWidthPixels = 1836;     // 8.5 inches
inline constexpr int PaperPageRows = 2376;        // 11 inches
inline constexpr int MaxPaperWidthPixels = 4320;  // 20 inches: wider is a damaged file
inline constexpr int MaxPages = 20;

// The page picture: one grey byte a pixel, 255 paper, darker where dots were
// struck (StruckOnce for one strike, black for two or more).
struct Paper {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Grey;
};
inline constexpr std::uint8_t PaperWhite = 255;
inline constexpr std::uint8_t StruckOnce = 64;
inline constexpr std::uint8_t StruckTwice = 0;

struct PrintoutSummary {
  long BitImageCommands = 0;
  long Dots = 0;
  int Pages = 0;
};

// Replays the bytes of a printer file on paper: at least one page of 8.5 x 11
// inches, longer by whole pages and wider as the printout needs. False with a
// sentence saying what is wrong and where (byte offset) in *why.
bool RenderPrintout(const std::vector<std::uint8_t>& file, Paper& paper, PrintoutSummary& summary,
                    std::string& why);

}  // namespace lumaplot::tools
