// The status line: its colours and geometry on the framebuffer, the menu bar
// and the Y/N question driven by key scripts, the terminate paths in a child.
#include "lumaplot/screen/status_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/utils.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using testing::RunInChild;

constexpr char MainTitle[] = " Main menu: ";
constexpr char MainItems[] = "$ Continue $ Edit $ Print $ SaveScreen $ LoadScreen $ Restore $";

int Pixel(int x, int y) {
  return Screen().Pixels[static_cast<std::size_t>(y * Screen().Width + x)];
}

// The colours found in a rectangle of the screen, corners inclusive.
std::set<int> ColorsIn(int x1, int y1, int x2, int y2) {
  std::set<int> colors;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) colors.insert(Pixel(x, y));
  return colors;
}

// Paints every pixel with a colour that depends on its position, so that any
// change anywhere shows.
void PaintPattern() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x * 7 + y * 3) % 16);
}

class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override { InitGraphMode(); }
  void TearDown() override { CloseGraphMode(); }
  int Top() const { return GetMaxY() - (StatusHeight - 1); }
  // Screen columns of text column col for n characters.
  static int X1(int col) { return ColumnX(col); }
  static int X2(int col, int n) { return ColumnX(col) + n * CharWidth - 1; }
};

TEST_F(StatusLineTest, MenuBarColoursWithTheDefaultSchemeOnEga) {
  UseKeyScript("Enter");
  ASSERT_EQ(MenuBar(MainTitle, MainItems), 1);
  const int top = Top();
  ASSERT_EQ(top, 338);
  // Title at column 1, items from column length(title) + start of item.
  EXPECT_EQ(ColorsIn(X1(1), top, X2(1, 12), GetMaxY()), (std::set<int>{9, 1}));
  EXPECT_EQ(ColorsIn(X1(13), top, X2(13, 1), GetMaxY()), (std::set<int>{9}));  // the "$"
  EXPECT_EQ(ColorsIn(X1(14), top, X2(14, 10), GetMaxY()), (std::set<int>{6, 0}));
  EXPECT_EQ(ColorsIn(X1(25), top, X2(25, 6), GetMaxY()), (std::set<int>{9, 14}));
  // " Restore " (item 6) is the last item; the rest of the line is bar only.
  const int restore = 12 + static_cast<int>(std::string(MainItems).find("$ Restore")) + 2;
  EXPECT_EQ(ColorsIn(X1(restore), top, X2(restore, 9), GetMaxY()), (std::set<int>{9, 14}));
  EXPECT_EQ(ColorsIn(X2(restore, 10) + 1, top, GetMaxX(), GetMaxY()), (std::set<int>{9}));
}

TEST_F(StatusLineTest, MenuBarHighlightsTheChosenItemOnly) {
  UseKeyScript("Right Right Enter");
  ASSERT_EQ(MenuBar(MainTitle, MainItems), 3);
  const int top = Top();
  EXPECT_EQ(ColorsIn(X1(14), top, X2(14, 10), GetMaxY()), (std::set<int>{9, 14}));  // Continue
  EXPECT_EQ(ColorsIn(X1(25), top, X2(25, 6), GetMaxY()), (std::set<int>{9, 14}));   // Edit
  EXPECT_EQ(ColorsIn(X1(32), top, X2(32, 7), GetMaxY()), (std::set<int>{6, 0}));    // Print
}

struct MenuKeysCase {
  const char* Keys;
  int Chosen;
};
inline void PrintTo(const MenuKeysCase& c, std::ostream* os) { *os << "[" << c.Keys << "]"; }

class MenuBarKeysTest : public StatusLineTest,
                        public ::testing::WithParamInterface<MenuKeysCase> {};

TEST_P(MenuBarKeysTest, ChoosesTheItem) {
  UseKeyScript(GetParam().Keys);
  EXPECT_EQ(MenuBar(MainTitle, MainItems), GetParam().Chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuBarKeysTest,
    ::testing::Values(MenuKeysCase{"Enter", 1},
                      MenuKeysCase{"Left Enter", 6},  // from item 1 to the last
                      MenuKeysCase{"5*Right Enter", 6},
                      MenuKeysCase{"6*Right Enter", 1},  // from the last back to item 1
                      MenuKeysCase{"Left Left Right Enter", 6},
                      MenuKeysCase{"a Up Esc Tab Right Enter", 2},  // other keys are ignored
                      MenuKeysCase{"+Right +Right Enter", 1},       // typed ahead: discarded
                      MenuKeysCase{"Right +Right Enter", 2},
                      MenuKeysCase{"Right Right Alt-X n Enter", 1},  // redrawn on item 1
                      MenuKeysCase{"Alt-X x Enter N Left Enter", 6}),
    testing::NamedBy([](const MenuKeysCase& c) { return testing::SpelledCaseName(c.Keys); }));

TEST_F(StatusLineTest, MenuBarAfterAltXAndNoShowsTheMenuAgain) {
  UseKeyScript("Right Alt-X N Enter");
  ASSERT_EQ(MenuBar(MainTitle, MainItems), 1);
  const int top = Top();
  EXPECT_EQ(ColorsIn(X1(1), top, X2(1, 12), GetMaxY()), (std::set<int>{9, 1}));
  EXPECT_EQ(ColorsIn(X1(14), top, X2(14, 10), GetMaxY()), (std::set<int>{6, 0}));
  EXPECT_EQ(ColorsIn(X1(25), top, X2(25, 6), GetMaxY()), (std::set<int>{9, 14}));
}

TEST(StatusLineTerminate, AltXAndYesEndsTheProgramWithStatus0) {
  const auto result = RunInChild([] {
    InitGraphMode();
    // What the program ends with: graphics mode must be left before.
    std::atexit([] { std::printf("graphics active %d, open %d\n", GraphicsActive, GraphOpen()); });
    UseKeyScript("Right Alt-X y");
    MenuBar(MainTitle, MainItems);
    std::printf("returned\n");
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, "graphics active 0, open 0\n");
}

TEST_F(StatusLineTest, MenuBarWithOneItemOrNone) {
  UseKeyScript("Right Left Enter");
  EXPECT_EQ(MenuBar(" One: ", "$ Only $"), 1);
  UseKeyScript("Right Enter");
  EXPECT_EQ(MenuBar(" None: ", "no items"), 0);
}

struct AnswerCase {
  const char* Keys;
  bool Answer;
};
inline void PrintTo(const AnswerCase& c, std::ostream* os) { *os << "[" << c.Keys << "]"; }

class AskYesNoTest : public StatusLineTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AskYesNoTest, OnlyYAndNAnswer) {
  UseKeyScript(GetParam().Keys);
  EXPECT_EQ(AskYesNo("Save picture Y/N ?"), GetParam().Answer);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AskYesNoTest,
    ::testing::Values(AnswerCase{"y", true}, AnswerCase{"Y", true}, AnswerCase{"n", false},
                      AnswerCase{"N", false}, AnswerCase{"Enter Esc y", true},
                      AnswerCase{"Enter Esc Space Left x n", false}, AnswerCase{"+y N", false}),
    testing::NamedBy([](const AnswerCase& c) { return testing::SpelledCaseName(c.Keys); }));

TEST_F(StatusLineTest, AskYesNoShowsThePromptInMenuColours) {
  UseKeyScript("y");
  AskYesNo("Terminate programm  Y/N ?");
  const int top = Top();
  // Column 1 is bar only, the prompt from column 2, the rest of the line bar.
  EXPECT_EQ(ColorsIn(X1(1), top, X2(1, 1), GetMaxY()), (std::set<int>{9}));
  EXPECT_EQ(ColorsIn(X1(2), top, X2(2, 25), GetMaxY()), (std::set<int>{9, 14}));
  EXPECT_EQ(ColorsIn(X2(2, 25) + 1, top, GetMaxX(), GetMaxY()), (std::set<int>{9}));
}

TEST_F(StatusLineTest, AskYesNoWithStatusLineOffLeavesThePictureAsItWas) {
  StatusLineOn = false;
  PaintPattern();
  const auto before = Screen().Pixels;
  const auto freeBefore = LargestFreeBlock();
  UseKeyScript("Enter n");
  EXPECT_FALSE(AskYesNo("Print again Y/N ?"));
  EXPECT_EQ(Screen().Pixels, before);
  EXPECT_EQ(LargestFreeBlock(), freeBefore);  // the saved block is given back
  EXPECT_EQ(StatusSave, nullptr);
}

TEST_F(StatusLineTest, AskYesNoWithStatusLineOnLeavesTheQuestionVisible) {
  PaintPattern();
  UseKeyScript("y");
  AskYesNo("Quit Y/N ?");
  EXPECT_EQ(ColorsIn(0, Top(), GetMaxX(), GetMaxY()), (std::set<int>{9, 14}));
  EXPECT_EQ(StatusSave, nullptr);
}

TEST_F(StatusLineTest, StatusTextWithAnEmptyTextDrawsNothing) {
  PaintPattern();
  const auto before = Screen().Pixels;
  StatusText(5, "", ErrorAttr);
  EXPECT_EQ(Screen().Pixels, before);
}

TEST_F(StatusLineTest, StatusTextDrawsItsBarExactlyUnderTheText) {
  PaintPattern();
  const auto before = Screen().Pixels;
  StatusText(3, "abc", MessageAttr);
  const int top = Top();
  const int x1 = ColumnX(3);
  const int x2 = x1 + 3 * CharWidth - 1;
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      const bool inside = y >= top && x >= x1 && x <= x2;
      if (!inside) {
        ASSERT_EQ(Pixel(x, y), before[static_cast<std::size_t>(y * Screen().Width + x)])
            << "outside the bar at " << x << "," << y;
      } else {
        ASSERT_TRUE(Pixel(x, y) == 0 || Pixel(x, y) == 12) << "at " << x << "," << y;
      }
    }
  }
  // The text itself: rows GetMaxY - CharHeight .. GetMaxY - 1 carry its colour.
  EXPECT_TRUE(ColorsIn(x1, GetMaxY() - CharHeight, x2, GetMaxY() - 1).count(12));
  EXPECT_EQ(ColorsIn(x1, top, x2, GetMaxY() - CharHeight - 1), (std::set<int>{0}));
}

TEST_F(StatusLineTest, StatusTextLongerThanTheScreenIsClippedNotWrapped) {
  PaintPattern();
  const auto before = Screen().Pixels;
  StatusMessage(70, std::string(120, 'W'), MenuAttr);
  const int top = Top();
  // Nothing above the status line changed.
  for (int y = 0; y < top; ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      ASSERT_EQ(Pixel(x, y), before[static_cast<std::size_t>(y * Screen().Width + x)]);
  // Columns 1..69 hold the cleared bar only: the text did not wrap round.
  EXPECT_EQ(ColorsIn(0, top, ColumnX(70) - 1, GetMaxY()), (std::set<int>{9}));
  EXPECT_EQ(ColorsIn(ColumnX(70), top, GetMaxX(), GetMaxY()), (std::set<int>{9, 14}));
}

TEST_F(StatusLineTest, EveryRoutineLeavesTheWholeScreenAsViewport) {
  SetViewPort(100, 100, 200, 200, ClipOn);
  ClearStatusLine(MenuAttr);
  PutPixel(0, 0, 5);  // screen coordinates again
  EXPECT_EQ(Pixel(0, 0), 5);
  SetViewPort(100, 100, 200, 200, ClipOn);
  StatusText(1, "", MenuAttr);
  PutPixel(1, 0, 5);
  EXPECT_EQ(Pixel(1, 0), 5);
}

TEST_F(StatusLineTest, CheckBreakKey) {
  bool stop = true;
  UseKeyScript("+x");
  ASSERT_TRUE(KeyPressed());
  CheckBreakKey(KeyEsc, " Printing paused ", stop);
  EXPECT_FALSE(stop);
  EXPECT_FALSE(KeyPressed());  // the other key was swallowed

  UseKeyScript("+Esc n");
  ASSERT_TRUE(KeyPressed());
  CheckBreakKey(KeyEsc, " Printing paused ", stop);
  EXPECT_FALSE(stop);

  UseKeyScript("+Esc Enter Y");
  ASSERT_TRUE(KeyPressed());
  CheckBreakKey(KeyEsc, "DPlotting paused.      ", stop);
  EXPECT_TRUE(stop);
}

struct MapCase {
  int Driver;
  int Color;
  int Mapped;  // -1: GetMaxColor
};
inline void PrintTo(const MapCase& c, std::ostream* os) {
  *os << "driver " << c.Driver << " colour " << c.Color;
}

class MapColorTest : public StatusLineTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapColorTest, MapsForTheDriverFamily) {
  GraphDriver = GetParam().Driver;
  const int expected = GetParam().Mapped < 0 ? GetMaxColor() : GetParam().Mapped;
  EXPECT_EQ(MapColor(static_cast<std::int16_t>(GetParam().Color)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, MapColorTest,
    ::testing::Values(MapCase{EGA, 0, 0}, MapCase{EGA, 9, 9}, MapCase{VGA, 14, 14},
                      MapCase{EGA64, 6, 6}, MapCase{CGA, 0, 0}, MapCase{CGA, 9, -1},
                      MapCase{CGA, 1, -1}, MapCase{MCGA, 15, -1}, MapCase{HercMono, 0, 0},
                      MapCase{HercMono, 12, -1}, MapCase{ATT400, 2, -1}, MapCase{EGAMono, 0, 0},
                      MapCase{EGAMono, 2, 3}, MapCase{EGAMono, 14, 15}, MapCase{EGAMono, 3, 3},
                      MapCase{EGAMono, 9, 9}),
    testing::NamedBy([](const MapCase& c) {
      return "Driver" + std::to_string(c.Driver) + "Colour" + std::to_string(c.Color);
    }));

TEST(StatusLineTwoColour, CgaMenuBarIsLightTextOnBlackWhenHighlighted) {
  setenv("LUMAPLOT_ADAPTER", "cga", 1);
  InitGraphMode();
  ASSERT_EQ(GetMaxColor(), 1);
  EXPECT_EQ(MapColor(9), 1);
  UseKeyScript("Enter");
  MenuBar(MainTitle, MainItems);
  const int top = GetMaxY() - (StatusHeight - 1);
  ASSERT_EQ(StatusHeight, 9);
  // TitleAttr 16, MenuAttr 16: dark text on a light bar; HiliteAttr 1: light on black.
  EXPECT_EQ(ColorsIn(ColumnX(1), top, ColumnX(13) - 1, GetMaxY()), (std::set<int>{1, 0}));
  EXPECT_EQ(ColorsIn(ColumnX(14), top, ColumnX(24) - 1, GetMaxY()), (std::set<int>{0, 1}));
  EXPECT_EQ(Pixel(ColumnX(14), top), 0);
  EXPECT_EQ(Pixel(ColumnX(1), top), 1);
  CloseGraphMode();
}

}  // namespace
}  // namespace lumaplot
