#include "demo/demo_text.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

std::ifstream DemoFile;

constexpr int TitleSize = 2;       // the title is written at double size
constexpr int ShadowShiftX = 4;    // the title stands this far left of its shadow
constexpr int ShadowShiftY = 2;    // ... and this far above it
constexpr int FrameInsetLeft = 6;  // frame corners inside the box, pixels
constexpr int FrameInsetTop = 5;
constexpr int FrameInsetRight = 8;
constexpr int FrameInsetBottom = 5;
constexpr int CreditGap = 3;       // pixels between the credit and the frame's inner edge
constexpr int FrameHalfWidth = 1;  // the 3-pixel frame line is centred on its corners

// Where the right-justified credit ends: a gap and a character's width inside
// the frame's bottom right corner.
int CreditRight(const ExplanationBox& box) {
  return box.X2 - FrameInsetRight - FrameHalfWidth - CreditGap - CharWidth;
}

// Reads the next line, keeping at most 80 characters of it (and the CR of a
// CR LF line end) and skipping the rest; false at the end of the input.
bool ReadBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  bool any = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') return true;
    if (line.size() <= DemoLineLength) line.push_back(static_cast<char>(c));
  }
  return any;
}

// The line as the section has it: the CR of a CR LF line end removed, cut to
// 80 characters, trailing blanks removed.
std::string TidyLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > DemoLineLength) line.resize(DemoLineLength);
  const std::size_t end = line.find_last_not_of(" \t");
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

// The number behind the first "###": optional leading blanks, an optional
// sign, digits and nothing else (the trailing blanks are gone already).
std::optional<int> SectionNumber(const std::string& marker) {
  std::size_t at = marker.find(SectionMarker) + 3;
  while (at < marker.size() && marker[at] == ' ') ++at;
  if (at < marker.size() && marker[at] == '+') ++at;
  const char* first = marker.data() + at;
  const char* last = marker.data() + marker.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

DemoSection ReadDemoSection(std::istream& in) {
  DemoSection section;
  std::string raw;
  while (ReadBoundedLine(in, raw)) {
    std::string line = TidyLine(raw);
    const bool marker = line.find(SectionMarker) != std::string::npos;
    if (marker || section.Lines.size() < MaxSectionLines - 1) {
      section.Longest = std::max(section.Longest, line.size());
    }
    if (marker) {
      section.MarkerFound = true;
      section.Number = SectionNumber(line);
      break;
    }
    if (section.Lines.size() < MaxSectionLines - 1) section.Lines.push_back(std::move(line));
  }
  return section;
}

ExplanationBox BoxFor(const DemoSection& section) {
  const int k = static_cast<int>(section.Lines.size());
  SetTextStyle(DefaultFont, HorizDir, TitleSize);
  const int titleWidth = k > 0 ? TextWidth(section.Lines.front()) : 0;
  SetTextStyle(DefaultFont, HorizDir, 1);
  // A short section still has room for the credit inside its frame, at least
  // CreditGap from the frame's left inner edge.
  const int creditWidth = FrameInsetLeft + FrameHalfWidth + 1 + CreditGap + TextWidth(DemoCredit) +
                          FrameInsetRight + FrameHalfWidth + CreditGap + CharWidth;
  ExplanationBox box;
  box.Width =
      std::max(6 * CharWidth + std::max(static_cast<int>(section.Longest) * CharWidth, titleWidth),
               creditWidth);
  box.Height = 9 * CharHeight + (CharHeight * (k - 1) * 3) / 2;
  box.X1 = (GetMaxX() - box.Width) / 2;
  box.X2 = box.X1 + box.Width;
  box.Y1 = (GetMaxY() - box.Height) / 2;
  box.Y2 = box.Y1 + box.Height;
  return box;
}

void DrawExplanationBox(const DemoSection& section) {
  const ExplanationBox box = BoxFor(section);
  // The scheme's colours for this display, as everywhere in the library (on
  // EGA and VGA the numbers themselves).
  const int background = MapColor(MenuAttr / 16);
  const int text = MapColor(MenuAttr % 16);
  const int frame = MapColor(HiliteAttr / 16);
  const int title = MapColor(TitleAttr % 16);
  const int shadow = MapColor(GetBkColor());

  SetFillStyle(SolidFill, background);
  Bar(box.X1, box.Y1, box.X2, box.Y2);

  SetColor(frame);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(box.X1 + FrameInsetLeft, box.Y1 + FrameInsetTop, box.X2 - FrameInsetRight,
            box.Y2 - FrameInsetBottom);
  SetLineStyle(SolidLn, 0, NormWidth);

  // The title's shadow in the background colour, the title above and left of
  // it. A shadow of the title's own colour (black on black on a two-colour
  // display) would only smear the title: there is none then.
  const int centre = box.X1 + box.Width / 2;
  const int top = box.Y1 + 2 * CharHeight;
  SetTextStyle(DefaultFont, HorizDir, TitleSize);
  SetTextJustify(CenterText, TopText);
  if (shadow != title) {
    SetColor(shadow);
    OutTextXY(centre, top, section.Lines.front());
  }
  SetColor(title);
  OutTextXY(centre - ShadowShiftX, top - ShadowShiftY, section.Lines.front());

  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  SetColor(text);
  const int k = static_cast<int>(section.Lines.size());
  for (int i = 2; i <= k; ++i) {
    OutTextXY(box.X1 + 3 * CharWidth, box.Y1 + 3 * CharHeight + (CharHeight * i * 3) / 2,
              section.Lines[static_cast<std::size_t>(i - 1)]);
  }

  // The credit, right-justified in the bottom corner inside the frame (whose
  // 3-pixel line is centred on its corners).
  SetTextJustify(RightText, TopText);
  SetColor(title);
  OutTextXY(CreditRight(box), box.Y2 - FrameInsetBottom - FrameHalfWidth - CreditGap - CharHeight,
            DemoCredit);
  SetTextJustify(LeftText, TopText);
}

bool OpenDemoFile(const std::string& path) {
  DemoFile.close();
  DemoFile.clear();
  // A directory opens for reading here but yields no line: it is no file to read.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  DemoFile.open(path, std::ios::in | std::ios::binary);
  return DemoFile.is_open();
}

void CloseDemoFile() { DemoFile.close(); }

std::string FindDemoFile(const std::string& shareDir) {
  if (FileExists(DemoFileName)) return DemoFileName;
  if (!shareDir.empty()) {
    const std::string installed = shareDir + "/" + DemoFileName;
    if (FileExists(installed)) return installed;
  }
  return "";
}

void DemoText(std::int16_t n, bool clear) {
  const DemoSection section = ReadDemoSection(DemoFile);
  if (section.Number != std::optional<int>(n)) {
    NewError(false, "DemoText", "Invalid text order", ErrMessage);
  }
  InitGraphMode();
  if (section.Lines.empty()) return;
  FullViewPort();
  if (clear) ClearViewPort();
  DrawExplanationBox(section);
  WaitAnyKey();
}

}  // namespace lumaplot
