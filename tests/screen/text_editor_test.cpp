// The graphic text editor key by key (where the cursor goes, what the line
// holds), the pixels it leaves, the cursor and its status line, ShowText,
// EraseText and the one-line input field AskLine.
#include "lumaplot/screen/text_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_files.h"
#include "lumaplot/screen/utils.h"
#include "screen_files_support.h"
#include "support/case_names.h"

namespace lumaplot {
namespace {

using namespace lumaplot::testing;

constexpr int FullRows = 42;  // (PlotBottom + 1) div CharHeight on EGA
constexpr int FullColumns = 80;

std::uint16_t EditFull(const std::string& keys) {
  UseKeyScript(keys + " Esc");
  std::uint16_t last = 0;
  EditText(false, 0, 0, GetMaxX(), PlotBottom, static_cast<Byte>(GetBkColor() * 16 + EditTextColor),
           KeyEsc, KeyEsc, last);
  return last;
}

std::string Line(int n) { return TextBuffer[n].Text(); }
std::string Tabs(int n) { return std::string(static_cast<std::size_t>(n), '\t'); }

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGraphics();
    EraseText();
  }
};

// [SECTION] Where the cursor goes: the place an X typed after the keys lands

struct MoveCase {
  const char* Keys;
  int Row, Column;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << '"' << c.Keys << '"'; }

class EditorMoveTest : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EditorMoveTest, MovesTheCursor) {
  EditFull(std::string(GetParam().Keys) + " X");
  int row = 0, column = 0;
  for (int r = 1; r < TextLines; ++r) {
    const auto at = Line(r).find('X');
    if (at == std::string::npos) continue;
    EXPECT_EQ(row, 0) << "X typed twice";
    row = r;
    column = static_cast<int>(at) + 1;
  }
  EXPECT_EQ(row, GetParam().Row);
  EXPECT_EQ(column, GetParam().Column);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorMoveTest,
    ::testing::Values(MoveCase{"", 1, 1}, MoveCase{"Right", 1, 2},
                      MoveCase{"Down Down Right", 3, 2},
                      // Wrap-arounds: Left from column 1 goes to the last column of the row
                      // above, Right from the last column to column 1 of the row below, Up
                      // and Down from the first and last rows to the other end.
                      MoveCase{"Left", FullRows, FullColumns}, MoveCase{"Left Right", 1, 1},
                      MoveCase{"80*Right", 2, 1}, MoveCase{"Up", FullRows, 1},
                      MoveCase{"42*Down", 1, 1}, MoveCase{"Up Down", 1, 1},
                      MoveCase{"Right Right Home", 1, 1},
                      // Enter is Down then Left: at column 1 back up to the last column.
                      MoveCase{"Enter", 1, FullColumns}, MoveCase{"5*Right Enter", 2, 5},
                      // End: behind the last character.
                      MoveCase{"a b c Home End", 1, 4}, MoveCase{"Down End", 2, 1},
                      MoveCase{"9*Right x Home End", 1, 11}, MoveCase{"80*a Up End", 2, 1},
                      // Backspace is Left, then Delete.
                      MoveCase{"a b c Backspace", 1, 3}, MoveCase{"Ins a b Home", 1, 1}),
    testing::NamedBy([](const MoveCase& c) { return testing::SpelledCaseName(c.Keys); }));

// [SECTION] What the line holds

struct TypeCase {
  const char* Keys;
  std::string Line1;
  std::string Line2 = "";
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << '"' << c.Keys << '"'; }

class EditorTypeTest : public EditorTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EditorTypeTest, EditsTheLine) {
  EditFull(GetParam().Keys);
  EXPECT_EQ(Line(1), GetParam().Line1);
  EXPECT_EQ(Line(2), GetParam().Line2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorTypeTest,
    ::testing::Values(TypeCase{"a b c", "abc"}, TypeCase{"\"Hello, world\"", "Hello, world"},
                      TypeCase{"a b c Home X", "Xabc"},            // insert mode at the start
                      TypeCase{"a b c Home Ins X", "Xbc"},         // overwrite
                      TypeCase{"a b c Home Ins X Ins Y", "XYbc"},  // and back to insert
                      TypeCase{"a b c Home Right Del", "ac"}, TypeCase{"a b c Home Del", "bc"},
                      TypeCase{"a b c Backspace", "ab"},
                      TypeCase{"a b c Home Backspace", "abc"},  // deletes in the empty last row
                      TypeCase{"a Right Right Del", "a"},       // nothing behind the end
                      // Typing beyond the end fills the line with tabs.
                      TypeCase{"9*Right x", Tabs(9) + "x"},
                      TypeCase{"a 5*Right b", "a" + Tabs(5) + "b"},
                      // Deleting the last visible character removes the tabs before it.
                      TypeCase{"9*Right x Left Del", ""},
                      TypeCase{"3*Right x 3*Right y Left Del", Tabs(3) + "x"},
                      TypeCase{"a 5*Right b Home Del", Tabs(5) + "b"},
                      TypeCase{"3*Right x Home Del", Tabs(2) + "x"},
                      // A full line takes no insert, but an overwrite.
                      TypeCase{"80*a Up Home X", std::string(80, 'a')},
                      TypeCase{"80*a Up Home Ins X", "X" + std::string(79, 'a')},
                      TypeCase{"79*Right a b", Tabs(79) + "a", "b"},
                      // Keys without an action, and characters the editor does not take.
                      TypeCase{"a F1 Tab PgUp PgDn Alt-A b", "ab"}, TypeCase{"a ░ ║ ▀ b", "ab"},
                      TypeCase{"é α ■", "\x82\xE0\xFE"}, TypeCase{"Space ~", " ~"}),
    testing::NamedBy([](const TypeCase& c) { return testing::SpelledCaseName(c.Keys); }));

// A text file may hold a line whose length takes in tabs after its last
// character (empty cells, like those of a line typed beyond its end). Del
// removes them only when the line becomes shorter than the cursor's column.
TEST_F(EditorTest, DelOnALoadedLineThatEndsInTabs) {
  const std::string loaded = "ab" + Tabs(3);
  struct Case {
    const char* Keys;
    std::string Line;
  };
  const Case cases[] = {
      {"Del", "b" + Tabs(3)},             // a character goes: the tabs stay
      {"Right Del", "a" + Tabs(3)},       // the last character goes, the line still reaches c
      {"2*Right Del", "ab" + Tabs(2)},    // a tab inside
      {"3*Right Del", "ab" + Tabs(2)},    // the line still reaches c: its tabs stay
      {"4*Right Del", "ab"},              // the last tab: shorter than c, the tabs go
      {"5*Right Del", loaded},            // behind the end: nothing
      {"Right Backspace Del", Tabs(3)},   // both characters: only tabs left
      {"End Backspace Backspace", "ab"},  // from the end, the tabs before the cursor go
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    EraseText();
    TextBuffer[1].Assign(loaded);
    ASSERT_TRUE(SaveText(dir / "tabs.txt"));
    EraseText();
    ASSERT_TRUE(LoadText(dir / "tabs.txt"));
    ASSERT_EQ(Line(1), loaded);
    EditFull(c.Keys);
    EXPECT_EQ(Line(1), c.Line);
  }
}

TEST_F(EditorTest, ReturnsTheExitKeyAndAnotherExitKeyAlsoEnds) {
  EXPECT_EQ(EditFull("a"), KeyEsc);
  UseKeyScript("b Enter");
  std::uint16_t last = 0;
  EditText(false, 0, 0, GetMaxX(), PlotBottom, 0x0E, KeyEsc, KeyEnter, last);
  EXPECT_EQ(last, KeyEnter);
}

// [SECTION] Pixels

// Typing on an empty screen leaves the picture ShowText draws of the same text.
TEST_F(EditorTest, TheEditedScreenIsWhatShowTextDraws) {
  ClearDevice();
  EditFull(
      "\"Lumaplot\" Home Del Home L 3*Right Ins X Ins Down Home 9*Right \"note\" Left Del "
      "Down Home \"a b\" Home Del");
  ASSERT_EQ(Line(1), "LumaXlot");
  ASSERT_EQ(Line(2), Tabs(9) + "not");
  ASSERT_EQ(Line(3), " b");
  const Bytes edited = PictureRows();
  ClearDevice();
  ShowText();
  EXPECT_EQ(PictureRows(), edited);
  EXPECT_NE(edited, Bytes(edited.size(), 0));
}

TEST_F(EditorTest, TabsAreNotDrawnAndCharactersComeInTheirCells) {
  ClearDevice();
  EditFull("2*Right A");
  // Two empty cells, then the glyph in colour 14; below its cell nothing.
  const std::string art = ScreenArt(0, 0, 24, 9, 14);
  const std::string empty(16, '.');
  for (int row = 0; row < 9; ++row) {
    EXPECT_EQ(art.substr(static_cast<std::size_t>(row) * 25, 16), empty) << "row " << row;
  }
  EXPECT_EQ(art.substr(8 * 25, 24), std::string(24, '.'));
  EXPECT_NE(art.substr(16, 8) + art.substr(25 + 16, 8), std::string(16, '.'));
  EXPECT_EQ(art.find_first_not_of(".#\n"), std::string::npos) << art;
}

TEST_F(EditorTest, MovingTheCursorLeavesThePictureAsItWas) {
  PaintPicture(1);
  const Bytes picture = PictureRows();
  EditFull("Right Down Down Left Left Up End Home 41*Down 79*Right Enter Enter");
  EXPECT_EQ(PictureRows(), picture);
}

TEST_F(EditorTest, DeletingClearsTheCellsOnlyWhereTheTextWas) {
  PaintPicture(2);
  EditFull("a b c");
  const Bytes typed = PictureRows();
  EditFull("Home Del");
  // Cells 1 and 2 now hold b and c, cell 3 is cleared to the background.
  EditFull("");
  const Framebuffer& fb = Screen();
  for (int y = 0; y < CharHeight; ++y) {
    for (int x = 16; x < 24; ++x)
      EXPECT_EQ(fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x], 0);
  }
  // Beyond the text the picture is untouched.
  const Bytes after = PictureRows();
  for (int y = 0; y <= PlotBottom; ++y) {
    for (int x = 3 * CharWidth; x <= GetMaxX(); ++x) {
      const auto at = static_cast<std::size_t>(y) * fb.Width + x;
      if (y <= CharHeight) continue;
      ASSERT_EQ(after[at], typed[at]) << x << "," << y;
    }
  }
}

// The screen while the editor waits, from the headless display's snapshots.
TEST(EditorCursor, IsOneRowBelowTheCellInTheTextColour) {
  ScratchDir dir;
  ::setenv("LUMAPLOT_SNAPSHOTS", dir.Path().c_str(), 1);
  StartGraphics();
  EraseText();
  ClearDevice();
  EditFull("Right Down");
  const Rgb ink = IndexToRgb(Screen(), static_cast<std::uint8_t>(EditTextColor));
  const Rgb black = IndexToRgb(Screen(), 0);
  struct Wait {
    const char* Png;
    int X, Y;  // the cursor's cell
  };
  for (const Wait& w : {Wait{"0001.png", 0, 0}, Wait{"0002.png", 8, 0}, Wait{"0003.png", 8, 8}}) {
    SCOPED_TRACE(w.Png);
    const RgbPicture shot = ReadPng(dir / w.Png);
    ASSERT_EQ(shot.Width, 640);
    for (int x = 0; x < 24; ++x) {
      const bool under = x >= w.X && x < w.X + 8;
      EXPECT_EQ(shot.At(x, w.Y + 8), under ? ink : black) << "x " << x;
      EXPECT_EQ(shot.At(x, w.Y + 7), black);
    }
  }
  // Gone once the editor ends.
  EXPECT_EQ(PictureRows(), Bytes(PictureRows().size(), 0));
}

TEST_F(EditorTest, TheStatusLineShowsLineColumnAndMode) {
  EditFull("Down Down 11*Right Ins");
  const Byte menu = MenuAttr;
  EXPECT_TRUE(StatusLineIs(
      [&] {
        StatusMessage(1, "   Line:     Col:      Ins                   ESC -Quit edit", menu);
        StatusText(46, "ESC", TitleAttr);
        StatusText(24, "Owr", menu);
        StatusText(9, " 3", menu);
        StatusText(18, "12", menu);
      },
      "line 3, column 12, overwrite"));
}

// [SECTION] ShowText and EraseText

TEST_F(EditorTest, ShowTextDrawsEveryLineInItsRowOverThePicture) {
  PaintPicture(3);
  TextBuffer[1].Assign("A");
  TextBuffer[FullRows].Assign(Tabs(79) + "Z");
  TextBuffer[0].Assign("input line, not shown");
  const Bytes before = PictureRows();
  ShowText();
  const Bytes after = PictureRows();
  const Framebuffer& fb = Screen();
  int changed = 0;
  for (int y = 0; y <= PlotBottom; ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      const auto at = static_cast<std::size_t>(y) * fb.Width + x;
      if (after[at] == before[at]) continue;
      ++changed;
      const bool cellA = x < 8 && y <= 8;
      const bool cellZ = x >= 632 && y >= 41 * 8 && y <= 42 * 8;
      ASSERT_TRUE(cellA || cellZ) << "changed at " << x << "," << y;
      ASSERT_TRUE(after[at] == 0 || after[at] == EditTextColor) << "colour " << int(after[at]);
    }
  }
  EXPECT_GT(changed, 0);
}

TEST_F(EditorTest, EraseTextEmptiesEveryLineIncludingTheInputLine) {
  for (int r = 0; r < TextLines; ++r) TextBuffer[r].Assign("text");
  PaintPicture(4);
  const Bytes picture = PictureRows();
  EraseText();
  for (int r = 0; r < TextLines; ++r) EXPECT_EQ(Line(r), "") << "line " << r;
  EXPECT_EQ(PictureRows(), picture);
}

// [SECTION] AskLine

constexpr char SavePrompt[] = " ESC - cancel      FileName to save :";

struct AskCase {
  const char* Keys;
  const char* Start;
  const char* Result;
  bool Cancelled;
};

void PrintTo(const AskCase& c, std::ostream* os) { *os << '"' << c.Keys << '"'; }

class AskLineTest : public EditorTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(AskLineTest, EditsTheFieldAndTellsHowItEnded) {
  UseKeyScript(GetParam().Keys);
  std::string s = GetParam().Start;
  bool cancelled = !GetParam().Cancelled;
  AskLine(SavePrompt, s, MenuAttr, HiliteAttr, 20, cancelled);
  EXPECT_EQ(s, GetParam().Result);
  EXPECT_EQ(cancelled, GetParam().Cancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AskLineTest,
    ::testing::Values(AskCase{"Enter", "Plot.scr", "Plot.scr", false},
                      AskCase{"Esc", "Plot.scr", "Plot.scr", true},
                      AskCase{"a b Enter", "Plot.scr", "abPlot.scr", false},
                      // s is taken from the field also when cancelled.
                      AskCase{"x Esc", "Plot.scr", "xPlot.scr", true},
                      AskCase{"End \".bak\" Enter", "Plot.scr", "Plot.scr.bak", false},
                      AskCase{"8*Del \"my.scr\" Enter", "Plot.scr", "my.scr", false},
                      AskCase{"Ins \"Text\" Enter", "Plot.scr", "Text.scr", false},
                      // Blanks are dropped wherever they stand.
                      AskCase{"\"a b\" Enter", "", "ab", false},
                      // The one row wraps onto itself; 20 characters at most.
                      AskCase{"Left x Enter", "", "x", false},
                      AskCase{"Left x Enter", "ab", "abx", false},
                      AskCase{"25*y Enter", "", "yyyyyyyyyyyyyyyyyyyy", false},
                      AskCase{"Down Up Home Enter", "f", "f", false}),
    testing::NamedBy([](const AskCase& c) {
      return testing::SpelledCaseName(std::string(c.Keys) + " over " + c.Start);
    }));

TEST_F(AskLineTest, ShowsThePromptAndTheNameInTheField) {
  UseKeyScript("Enter");
  std::string s = "Plot.scr";
  bool cancelled = true;
  AskLine(SavePrompt, s, MenuAttr, HiliteAttr, 20, cancelled);
  const int field = static_cast<int>(std::string(SavePrompt).size()) + 1;
  EXPECT_TRUE(StatusLineIs(
      [&] {
        StatusMessage(1, SavePrompt, MenuAttr);
        StatusText(field, " ", HiliteAttr);
        StatusText(field + 1, "Plot.scr            ", HiliteAttr);
      },
      "the prompt and the field"));
}

TEST_F(AskLineTest, ANarrowScreenShortensTheField) {
  const std::string prompt(74, '-');  // 75 columns with its blank: 5 are left
  UseKeyScript("\"abcdefgh\" Enter");
  std::string s;
  bool cancelled = true;
  AskLine(prompt, s, MenuAttr, HiliteAttr, 20, cancelled);
  EXPECT_EQ(s, "abcde");
}

TEST_F(AskLineTest, UsesLineZeroOnly) {
  TextBuffer[1].Assign("graphic text");
  UseKeyScript("x Enter");
  std::string s = "a";
  bool cancelled = true;
  AskLine(SavePrompt, s, MenuAttr, HiliteAttr, 20, cancelled);
  EXPECT_EQ(Line(0), "xa");
  EXPECT_EQ(Line(1), "graphic text");
}

}  // namespace
}  // namespace lumaplot
