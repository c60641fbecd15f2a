// device_showcase: opens the emulated graphics device and draws one page of
// every operation it offers (line styles and widths, the twelve fill patterns,
// rectangles, circles, pie slices, the font at sizes 1 and 2, the 16 colours),
// then waits for a key. Run it in a window, or headless with
// LUMAPLOT_KEYS=auto and LUMAPLOT_SNAPSHOTS=dir to get the page as a PNG.
#include <lumaplot.h>

#include <cstdio>
#include <string>

using namespace lumaplot;

namespace {

constexpr int White = 15;
constexpr int LightGray = 7;
constexpr int Yellow = 14;
constexpr int LightCyan = 11;

void Heading(int x, int y, const std::string& text) {
  SetColor(Yellow);
  SetTextJustify(LeftText, TopText);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(x, y, text);
}

void Label(int x, int y, const std::string& text, int justify = LeftText) {
  SetColor(LightGray);
  SetTextJustify(justify, TopText);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(x, y, text);
}

// Left column: the five line styles, thin and thick.
void DrawLines(int x, int y) {
  struct Style {
    int Kind;
    unsigned Pattern;
    const char* Name;
  };
  const Style styles[] = {
      {SolidLn, 0, "solid"},   {DottedLn, 0, "dotted"},          {CenterLn, 0, "center"},
      {DashedLn, 0, "dashed"}, {UserBitLn, 0xF18F, "user F18F"},
  };
  Heading(x, y, "Lines, widths 1 and 3");
  int row = y + 14;
  for (const Style& s : styles) {
    Label(x, row - 3, s.Name);
    SetColor(White);
    SetLineStyle(s.Kind, s.Pattern, NormWidth);
    Line(x + 80, row, x + 170, row);
    SetLineStyle(s.Kind, s.Pattern, ThickWidth);
    Line(x + 180, row, x + 270, row);
    row += 12;
  }
  // Slanted lines show the pattern along the line and the thick line's sides.
  SetColor(LightCyan);
  SetLineStyle(DashedLn, 0, NormWidth);
  Line(x, row + 30, x + 90, row);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(x + 100, row + 30, x + 130, row);
  SetLineStyle(UserBitLn, 0xAAAA, NormWidth);
  MoveTo(x + 150, row + 30);
  LineTo(x + 200, row);
  LineTo(x + 250, row + 30);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(White);
  Rectangle(x + 260, row, x + 270, row + 30);
}

// The twelve fill patterns, two rows of six bars.
void DrawFills(int x, int y) {
  Heading(x, y, "Fill patterns 0..11 (Bar)");
  for (int p = 0; p <= 11; ++p) {
    const int bx = x + (p % 6) * 45;
    const int by = y + 14 + (p / 6) * 48;
    SetFillStyle(p, 9 + p % 6);
    SetColor(LightGray);
    SetLineStyle(SolidLn, 0, NormWidth);
    Rectangle(bx - 1, by - 1, bx + 36, by + 30);
    Bar(bx, by, bx + 35, by + 29);
    Label(bx + 18, by + 33, std::to_string(p), CenterText);
  }
}

// Circles and pie slices, which follow the aspect ratio.
void DrawRound(int x, int y) {
  Heading(x, y, "Circle, PieSlice");
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(White);
  Circle(x + 30, y + 40, 28);
  SetColor(LightCyan);
  Circle(x + 30, y + 40, 12);
  SetColor(White);
  const int cx = x + 110, cy = y + 40;
  const int slices[][3] = {{0, 90, 4}, {90, 200, 2}, {200, 300, 1}, {300, 360, 14}};
  for (const auto& s : slices) {
    SetFillStyle(SolidFill, s[2]);
    PieSlice(cx, cy, s[0], s[1], 30);
  }
  SetFillStyle(HatchFill, 13);
  PieSlice(cx + 70, cy, 30, 150, 30);
}

// The font: every character at size 1, text at size 2.
void DrawFont(int x, int y) {
  Heading(x, y, "Font 8 x 8, sizes 1 and 2");
  SetColor(White);
  SetTextJustify(LeftText, TopText);
  SetTextStyle(DefaultFont, HorizDir, 1);
  for (int row = 0; row < 8; ++row) {
    std::string line;
    for (int c = row * 32; c < row * 32 + 32; ++c)
      line.push_back(static_cast<char>(c == 0 ? ' ' : c));
    OutTextXY(x, y + 12 + row * 9, line);
  }
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(LightCyan);
  OutTextXY(x, y + 88, "Size 2: Ag 1.5E+03");
  SetTextStyle(DefaultFont, HorizDir, 1);
  // Justification against one anchor column.
  const int anchor = x + 8 * 32 + 48;
  SetColor(8);
  Line(anchor, y + 10, anchor, y + 48);
  SetColor(LightGray);
  SetTextJustify(RightText, TopText);
  OutTextXY(anchor, y + 12, "right");
  SetTextJustify(CenterText, TopText);
  OutTextXY(anchor, y + 24, "centre");
  SetTextJustify(LeftText, TopText);
  OutTextXY(anchor, y + 36, "left");
}

// The 16 colours with their numbers.
void DrawColors(int x, int y) {
  Heading(x, y, "Colours 0..15");
  for (int c = 0; c <= GetMaxColor(); ++c) {
    const int bx = x + (c % 8) * 34;
    const int by = y + 14 + (c / 8) * 26;
    SetFillStyle(SolidFill, c);
    Bar(bx, by, bx + 30, by + 13);
    SetColor(LightGray);
    Rectangle(bx - 1, by - 1, bx + 31, by + 14);
    Label(bx + 15, by + 16, std::to_string(c), CenterText);
  }
}

}  // namespace

int main() {
  int driver = Detect;
  int mode = 0;
  InitGraph(driver, mode, "");
  const int result = GraphResult();
  if (result != GrOk) {
    std::fprintf(stderr, "device_showcase: %s\n", GraphErrorMsg(result).c_str());
    return 1;
  }
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();

  SetColor(White);
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetTextJustify(CenterText, TopText);
  OutTextXY(maxX / 2, 4, "Lumaplot device showcase");
  SetLineStyle(SolidLn, 0, NormWidth);
  Rectangle(0, 0, maxX, maxY);

  const int top = 26;
  const int right = maxX / 2 + 16;
  DrawLines(10, top);
  DrawFills(right, top);
  DrawRound(10, top + 110);
  DrawColors(right, top + 110);
  DrawFont(10, top + 180);

  // A viewport clips whatever is drawn in it: a circle, a line and a bar that
  // reach far beyond its edges.
  const int vx = right + 40, vy = top + 196;
  Heading(right, top + 180, "Viewport clipping");
  SetColor(LightGray);
  Rectangle(vx - 1, vy - 1, vx + 161, vy + 71);
  SetViewPort(vx, vy, vx + 160, vy + 70, ClipOn);
  SetColor(12);
  Circle(80, 35, 60);
  SetColor(LightCyan);
  Line(-1000, -400, 1200, 500);
  SetFillStyle(WideDotFill, Yellow);
  Bar(120, 50, 4000, 4000);
  SetViewPort(0, 0, maxX, maxY, ClipOn);

  SetTextJustify(CenterText, TopText);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(Yellow);
  char size[64];
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  std::snprintf(size, sizeof size, "%d x %d, aspect %d:%d - press a key", maxX + 1, maxY + 1, xasp,
                yasp);
  OutTextXY(maxX / 2, maxY - 12, size);

  ReadKey();
  CloseGraph();
  return 0;
}
