// The explanation boxes of the tour and the file they come from.
//
// "Demoe.txt" is read strictly in sequence: a section is a run of lines closed
// by a marker line holding "###" and the section's number ('###3'; text in
// front of "###" is not shown). Its first line is the box title, the others
// the body. Each line is read as at most 80 characters (the rest of a longer
// line is skipped) and loses its trailing blanks; a section holds at most 25
// lines, the marker included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr const char* DemoFileName = "Demoe.txt";
inline constexpr std::size_t DemoLineLength = ShortStringLength;  // characters kept of a line
inline constexpr std::size_t MaxSectionLines = 25;  // lines of a section, marker included
inline constexpr const char* SectionMarker = "###";
inline constexpr const char* DemoCredit = "Lumaplot 3.0";  // bottom right inside every box

// One section as read from the file.
struct DemoSection {
  // The title, then the body lines. At most MaxSectionLines - 1: the lines of
  // a longer section after those are read and dropped, so that the next
  // section still starts behind this one's marker.
  std::vector<std::string> Lines;
  bool MarkerFound = false;   // false: the file ended first
  std::optional<int> Number;  // the number behind "###"; nullopt when none can be read
  std::size_t Longest = 0;    // longest kept line, the marker line included
};

// Reads the next section: lines up to and including the first one that holds
// "###", or to the end of the input.
DemoSection ReadDemoSection(std::istream& in);

// The box of a section with at least one line, centred on the screen (needs
// graphics mode for the character cell and the screen size):
//   W = 6 CharWidth + max(Longest * CharWidth, width of the title at size 2),
//       but at least wide enough for the credit inside the frame (127 pixels
//       for the 8-pixel font)
//   H = 9 CharHeight + (CharHeight * (k - 1) * 3) div 2, k lines before the marker
//   X1 = (GetMaxX - W) div 2, X2 = X1 + W, Y1 = (GetMaxY - H) div 2, Y2 = Y1 + H
struct ExplanationBox {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int Width = 0, Height = 0;
  bool operator==(const ExplanationBox&) const = default;
};
ExplanationBox BoxFor(const DemoSection& section);

// Draws the box of a section: background, frame, title with its shadow, body
// lines, credit, in the colour scheme through MapColor (on a two-colour display
// the title has no shadow: it would be of the title's own colour). Leaves the text style at normal
// size, justified left and top, and the line style solid and thin.
void DrawExplanationBox(const DemoSection& section);

// Opens the explanation file for DemoText; false when it cannot be opened or
// names a directory.
bool OpenDemoFile(const std::string& path);
void CloseDemoFile();

// Where plotshow finds "Demoe.txt": in the current directory, else in the
// share directory installed beside the program (shareDir, may be empty).
// Empty when neither has it.
std::string FindDemoFile(const std::string& shareDir);

// Reads the next section and shows it: error 2 "Invalid text order" (not
// fatal) first when its number is not n; graphics mode on; a section without
// lines draws nothing and does not wait. Otherwise the box, over the picture or,
// with clear, on a cleared screen, and a wait for a key. A file that ends
// before the marker gives error 2 and the box of the lines read; every call
// after the end reports error 2 and returns without a box.
void DemoText(std::int16_t n, bool clear);

}  // namespace lumaplot
