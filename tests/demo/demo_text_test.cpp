// Explanation boxes: reading sections of Demoe.txt, the box geometry, what is
// drawn, and the waits and errors of DemoText.
#include "demo/demo_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "demo/demo_test_support.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::FreshDirectory;
using testing::WriteFileBytes;

// [SECTION] Reading sections

struct SectionCase {
  const char* Name;
  std::string File;
  std::vector<std::string> Lines;
  bool MarkerFound;
  std::optional<int> Number;
  std::size_t Longest;
};

TEST(ReadDemoSection, Cases) {
  const std::string long81 = std::string(80, 'a') + "b";
  const SectionCase cases[] = {
      {"title and one line", "Title\nLine one\n###3\n", {"Title", "Line one"}, true, 3, 8},
      {"marker with trailing blanks", "T\n###12   \n", {"T"}, true, 12, 5},
      {"text before the marker widens the box", "T\nthis is not shown ###5\n", {"T"}, true, 5, 22},
      {"empty body line kept", "T\n\nafter\n###1\n", {"T", "", "after"}, true, 1, 5},
      {"trailing blanks and tabs go, CR LF line ends",
       "T  \t\r\nbody   \r\n###2\r\n",
       {"T", "body"},
       true,
       2,
       4},
      {"a line is cut at 80 and its rest skipped",
       "T\n" + long81 + "###4\n###6\n",
       {"T", std::string(80, 'a')},
       true,
       6,
       80},
      {"a very long line costs no more than 80 characters",
       "T\n" + std::string(100000, 'c') + "\n###7\n",
       {"T", std::string(80, 'c')},
       true,
       7,
       80},
      {"80 characters before a CR LF line end",
       "T\r\n" + std::string(80, 'd') + "\r\n###8\r\n",
       {"T", std::string(80, 'd')},
       true,
       8,
       80},
      {"section without lines", "###4\nnext\n", {}, true, 4, 4},
      {"no number behind the marker", "T\n###\n", {"T"}, true, std::nullopt, 3},
      {"not a number", "T\n###x2\n", {"T"}, true, std::nullopt, 5},
      {"a number with text behind it", "T\n###2 more\n", {"T"}, true, std::nullopt, 9},
      {"the first ### counts", "T\n###7###8\n", {"T"}, true, std::nullopt, 8},
      {"blanks between marker and number", "T\n### 9\n", {"T"}, true, 9, 5},
      {"end of file before a marker", "T\nbody", {"T", "body"}, false, std::nullopt, 4},
      {"empty file", "", {}, false, std::nullopt, 0},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::istringstream in(c.File);
    const DemoSection s = ReadDemoSection(in);
    EXPECT_EQ(s.Lines, c.Lines);
    EXPECT_EQ(s.MarkerFound, c.MarkerFound);
    EXPECT_EQ(s.Number, c.Number);
    EXPECT_EQ(s.Longest, c.Longest);
  }
}

TEST(ReadDemoSection, SectionsFollowEachOtherAndEndCleanly) {
  std::istringstream in("A\n###1\nB\nb\n###2\n###3\nC");
  EXPECT_EQ(ReadDemoSection(in).Lines, std::vector<std::string>({"A"}));
  EXPECT_EQ(ReadDemoSection(in).Number, 2);
  const DemoSection empty = ReadDemoSection(in);
  EXPECT_TRUE(empty.Lines.empty());
  EXPECT_EQ(empty.Number, 3);
  EXPECT_FALSE(ReadDemoSection(in).MarkerFound);
  for (int k = 0; k < 3; ++k) {  // past the end: empty sections, at once
    const DemoSection after = ReadDemoSection(in);
    EXPECT_TRUE(after.Lines.empty());
    EXPECT_FALSE(after.MarkerFound);
  }
}

TEST(ReadDemoSection, ASectionOfMoreThan25LinesKeepsItsFirst24AndStaysInStep) {
  std::string file;
  for (int k = 1; k <= 30; ++k)
    file += "line " + std::to_string(k) + (k == 28 ? " the longest" : "") + "\n";
  file += "###1\nnext\n###2\n";
  std::istringstream in(file);
  const DemoSection big = ReadDemoSection(in);
  ASSERT_EQ(big.Lines.size(), 24u);
  EXPECT_EQ(big.Lines.front(), "line 1");
  EXPECT_EQ(big.Lines.back(), "line 24");
  EXPECT_EQ(big.Number, 1);
  EXPECT_EQ(big.Longest, 7u);  // the dropped lines do not widen the box
  const DemoSection next = ReadDemoSection(in);
  EXPECT_EQ(next.Lines, std::vector<std::string>({"next"}));
  EXPECT_EQ(next.Number, 2);
}

// [SECTION] Geometry

DemoSection Section(std::vector<std::string> lines, std::size_t markerLength = 4) {
  DemoSection s;
  s.MarkerFound = true;
  s.Number = 1;
  s.Longest = markerLength;
  for (const auto& l : lines) s.Longest = std::max(s.Longest, l.size());
  s.Lines = std::move(lines);
  return s;
}

TEST(ExplanationBox, GeometryOnEga) {
  InitGraphMode();
  ASSERT_EQ(CharWidth, 8);
  ASSERT_EQ(CharHeight, 8);
  const struct {
    const char* Name;
    DemoSection S;
    ExplanationBox Box;
  } cases[] = {
      // 'Title', 'Line one': H = 9 * 8 + (8 * 1 * 3) div 2; W = 6 * 8 + max(8 * 8, 5 * 16).
      {"title and one line",
       Section({"Title", "Line one"}),
       {(639 - 128) / 2, (349 - 84) / 2, 255 + 128, 132 + 84, 128, 84}},
      {"title alone", Section({"Title"}), {255, (349 - 72) / 2, 255 + 128, 138 + 72, 128, 72}},
      // A 60-character marker line is wider than the double-size title.
      {"long marker line",
       Section({"Title", "x"}, 60),
       {(639 - 528) / 2, 132, 55 + 528, 132 + 84, 528, 84}},
      // 24 lines: H = 72 + (8 * 23 * 3) div 2 = 348; W = 6 * 8 + 4 * 16 = 112 is
      // too narrow for the credit, which needs 127.
      {"24 lines",
       Section(std::vector<std::string>(24, "body")),
       {(639 - 127) / 2, 0, 256 + 127, 348, 127, 348}},
      {"a short title alone", Section({"Hi"}), {256, 138, 256 + 127, 138 + 72, 127, 72}},
      // 80 characters: the box is wider than the screen and starts left of it.
      {"80 characters",
       Section({"T", std::string(80, 'x')}),
       {(639 - 688) / 2, 132, -24 + 688, 216, 688, 84}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(BoxFor(c.S), c.Box);
  }
}

// [SECTION] Drawing and waiting

class DemoTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshDirectory("demotext");
    ::setenv("LUMAPLOT_SNAPSHOTS", dir_.c_str(), 1);
  }
  void UseFile(const std::string& text) {
    WriteFileBytes(dir_ / "Demoe.txt", text);
    ASSERT_TRUE(OpenDemoFile((dir_ / "Demoe.txt").string()));
  }
  int Waits() const {
    int n = 0;
    for (const auto& e : testing::fs::directory_iterator(dir_)) n += e.path().extension() == ".png";
    return n;
  }
  static int Pixel(int x, int y) { return GetPixel(x, y); }

  testing::fs::path dir_;
};

TEST_F(DemoTextTest, DrawsTheBoxOverThePictureAndWaitsOnce) {
  UseFile("Title\nLine one\n###3\n");
  UseKeyScript("Enter");
  InitGraphMode();
  SetFillStyle(SolidFill, 2);  // a picture to draw over
  Bar(0, 0, GetMaxX(), PlotBottom);
  const Framebuffer before = Screen();

  DemoText(3, false);

  EXPECT_EQ(Waits(), 1);
  const int x1 = 255, y1 = 132, x2 = 383, y2 = 216;
  // Outside the box the picture is untouched.
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
      ASSERT_EQ(Pixel(x, y), before.Pixels[static_cast<std::size_t>(y * before.Width + x)])
          << x << "," << y;
    }
  }
  // Background in the corners, the 3-pixel frame through (x1 + 6, y1 + 5) and
  // (x2 - 8, y2 - 5).
  EXPECT_EQ(Pixel(x1, y1), 9);
  EXPECT_EQ(Pixel(x2, y2), 9);
  for (int d = -1; d <= 1; ++d) {
    EXPECT_EQ(Pixel(x1 + 6 + d, (y1 + y2) / 2), 6) << d;
    EXPECT_EQ(Pixel(x2 - 8 + d, (y1 + y2) / 2), 6) << d;
    EXPECT_EQ(Pixel((x1 + x2) / 2, y1 + 5 + d), 6) << d;
    EXPECT_EQ(Pixel((x1 + x2) / 2, y2 - 5 + d), 6) << d;
  }
  EXPECT_EQ(Pixel(x1 + 4, y1 + 3), 9);  // outside the frame
  EXPECT_EQ(Pixel(x1 + 8, y1 + 7), 9);  // inside it

  // The title: centred on x1 + 64, 16 rows from y1 + 16; its shadow in the
  // background colour 0 shows below and right of the colour-1 title.
  auto count = [](int color, int xa, int ya, int xb, int yb) {
    int n = 0;
    for (int y = ya; y <= yb; ++y) {
      for (int x = xa; x <= xb; ++x) n += GetPixel(x, y) == color;
    }
    return n;
  };
  const int titleLeft = x1 + 64 - 40;
  EXPECT_GT(count(1, titleLeft - 4, y1 + 14, titleLeft + 75, y1 + 29), 100);
  EXPECT_GT(count(0, titleLeft, y1 + 16, titleLeft + 79, y1 + 31), 20);
  EXPECT_EQ(count(1, x1, y1, x2, y1 + 13), 0);
  EXPECT_EQ(count(0, x1, y1, x2, y1 + 15), 0);
  // The body line in colour 14 at (x1 + 24, y1 + 24 + 24), 8 characters.
  EXPECT_GT(count(14, x1 + 24, y1 + 48, x1 + 24 + 63, y1 + 55), 40);
  EXPECT_EQ(count(14, x1 + 8, y1 + 8, x1 + 23, y2 - 8), 0);
  EXPECT_EQ(count(14, x1 + 88, y1 + 48, x2 - 9, y1 + 55), 0);
  // The credit right of the body, in the title's colour, above the frame.
  EXPECT_GT(count(1, x2 - 8 - 4 - 8 - 96, y2 - 17, x2 - 13, y2 - 10), 20);
  EXPECT_EQ(count(1, x1 + 8, y1 + 32, x2 - 8, y2 - 18), 0);
}

// However short the section, the credit stands inside the frame: between the
// box's edge and the frame's inner edge there is nothing but the background
// and the frame.
TEST_F(DemoTextTest, TheCreditOfAShortSectionStaysInsideTheFrame) {
  for (const char* text : {"Hi\n###1\n", "A\nb\n###1\n", "Title\nLine one\n###1\n"}) {
    SCOPED_TRACE(text);
    UseFile(text);
    UseKeyScript("Enter");
    InitGraphMode();
    FullViewPort();
    ClearViewPort();
    DemoText(1, false);
    const DemoSection section = [&] {
      std::istringstream in(text);
      return ReadDemoSection(in);
    }();
    const ExplanationBox box = BoxFor(section);
    for (int y = box.Y1; y <= box.Y2; ++y) {
      for (int x = box.X1; x <= box.X2; ++x) {
        const bool inside =
            x >= box.X1 + 8 && x <= box.X2 - 10 && y >= box.Y1 + 7 && y <= box.Y2 - 7;
        if (inside) continue;
        const int c = Pixel(x, y);
        ASSERT_TRUE(c == MenuAttr / 16 || c == HiliteAttr / 16) << x << "," << y << ": " << c;
      }
    }
    // The credit is there, in the title's colour, in the last rows inside the frame.
    int credit = 0;
    for (int y = box.Y2 - 17; y <= box.Y2 - 10; ++y)
      for (int x = box.X1 + 8; x <= box.X2 - 10; ++x) credit += Pixel(x, y) == TitleAttr % 16;
    EXPECT_GT(credit, 60);
  }
}

// On CGA and Hercules the box is drawn in the two-colour scheme, as the status
// line is: black on white, and the title without a shadow of its own colour,
// so that it reads exactly as the title drawn alone.
TEST_F(DemoTextTest, OnTwoColourDisplaysTheBoxIsBlackOnWhiteAndTheTitleReads) {
  for (const char* adapter : {"cga", "hercules"}) {
    SCOPED_TRACE(adapter);
    ::setenv("LUMAPLOT_ADAPTER", adapter, 1);
    UseFile("Welcome\nbody text here\n###1\n");
    UseKeyScript("Enter");
    CloseGraphMode();
    InitGraphMode();
    DemoText(1, true);
    std::istringstream in("Welcome\nbody text here\n###1\n");
    const ExplanationBox box = BoxFor(ReadDemoSection(in));
    EXPECT_EQ(Pixel(box.X1 + 2, box.Y1 + 2), 1);             // white background
    EXPECT_EQ(Pixel(box.X1 + 6, (box.Y1 + box.Y2) / 2), 0);  // black frame
    int body = 0;
    for (int y = box.Y1 + 48; y <= box.Y1 + 55; ++y)
      for (int x = box.X1 + 24; x < box.X1 + 24 + 14 * 8; ++x) body += Pixel(x, y) == 0;
    EXPECT_GT(body, 60);  // black text

    // The title's rows, against the title alone drawn black on white.
    const int top = box.Y1 + 2 * CharHeight;
    const int left = box.X1 + 8, right = box.X2 - 10;
    std::vector<int> shown, alone;
    for (int y = top - 2; y <= top + 17; ++y)
      for (int x = left; x <= right; ++x) shown.push_back(Pixel(x, y));
    SetFillStyle(SolidFill, 1);
    Bar(left, top - 2, right, top + 17);
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetTextJustify(CenterText, TopText);
    SetColor(0);
    OutTextXY(box.X1 + box.Width / 2 - 4, top - 2, "Welcome");
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    for (int y = top - 2; y <= top + 17; ++y)
      for (int x = left; x <= right; ++x) alone.push_back(Pixel(x, y));
    EXPECT_EQ(shown, alone);
  }
}

TEST_F(DemoTextTest, ClearWipesTheScreenFirst) {
  UseFile("Title\n###1\n");
  UseKeyScript("Enter");
  InitGraphMode();
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, GetMaxX(), GetMaxY());
  DemoText(1, true);
  EXPECT_EQ(Pixel(0, 0), 0);
  EXPECT_EQ(Pixel(GetMaxX(), GetMaxY()), 0);
  EXPECT_EQ(Pixel(254, 138), 0);
  EXPECT_EQ(Pixel(255, 138), 9);
}

TEST_F(DemoTextTest, OutOfOrderSectionReportsError2ThenShowsTheBox) {
  UseFile("One\n###1\nTwo\n###2\nFour\n###4\n");
  UseKeyScript("Enter Enter Enter Enter");
  DemoText(1, true);
  DemoText(2, true);
  EXPECT_EQ(Waits(), 2);
  DemoText(3, false);  // finds section 4
  EXPECT_EQ(Waits(), 4);
  EXPECT_EQ(Pixel(266, 200), 9);  // the box of "Four"
  // The error line stays in the status line under the box.
  const Framebuffer shown = Screen();
  StatusMessage(1, "* Error * 2 * DemoText * Invalid text order", ErrorAttr);
  EXPECT_TRUE(testing::FramebuffersEqual(shown, Screen(), "demotext_error_line"));
}

TEST_F(DemoTextTest, EmptySectionDrawsNothingAndDoesNotWait) {
  UseFile("###1\nT\n###2\n");
  UseKeyScript("Enter");
  InitGraphMode();
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, GetMaxX(), GetMaxY());
  const Framebuffer before = Screen();
  DemoText(1, true);  // not even the clearing
  EXPECT_EQ(Waits(), 0);
  EXPECT_EQ(Screen().Pixels, before.Pixels);
  DemoText(2, false);
  EXPECT_EQ(Waits(), 1);
}

TEST_F(DemoTextTest, EndOfFileReportsTheMissingSectionsWithoutEndingOrHanging) {
  UseFile("T\n###1\nunfinished\nsection");
  UseKeyScript("Enter Enter Enter Enter");
  DemoText(1, true);  // one wait
  DemoText(2, true);  // error 2, then the box of the two lines read
  EXPECT_EQ(Waits(), 3);
  EXPECT_EQ(Pixel(218, 200), 9);
  DemoText(3, false);  // error 2 alone: no lines, no box
  EXPECT_EQ(Waits(), 4);
  EXPECT_EQ(Pixel(GetMaxX() - 1, GetMaxY()), ErrorAttr / 16);
}

// [SECTION] Finding the file

TEST(FindDemoFile, CurrentDirectoryFirstThenTheShareDirectory) {
  const auto cwd = FreshDirectory("cwd");
  const auto share = FreshDirectory("share");
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
  EXPECT_EQ(FindDemoFile(share.string()), "");
  EXPECT_EQ(FindDemoFile(""), "");
  WriteFileBytes(share / "Demoe.txt", "T\n###1\n");
  EXPECT_EQ(FindDemoFile(share.string()), (share / "Demoe.txt").string());
  WriteFileBytes(cwd / "Demoe.txt", "T\n###1\n");
  EXPECT_EQ(FindDemoFile(share.string()), "Demoe.txt");
}

}  // namespace
}  // namespace lumaplot

namespace lumaplot {
namespace {

// The file that comes with the program: the sections in the order the tour
// asks for them, none longer than 25 lines, no line longer than 80 characters,
// every section with a title.
TEST(ShippedDemoFile, SectionsStandInTheTourOrderWithinTheLimits) {
  std::ifstream raw(LUMAPLOT_DEMO_FILE);
  ASSERT_TRUE(raw.is_open());
  std::size_t sectionLines = 0;
  for (std::string line; std::getline(raw, line);) {
    EXPECT_LE(line.size(), DemoLineLength) << line;
    ++sectionLines;
    if (line.find(SectionMarker) == std::string::npos) continue;
    EXPECT_LE(sectionLines, MaxSectionLines) << line;
    sectionLines = 0;
  }

  std::ifstream in(LUMAPLOT_DEMO_FILE);
  const int order[] = {1, 2, 3, 17, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 13, 14, 15, 16};
  for (int n : order) {
    SCOPED_TRACE(n);
    const DemoSection s = ReadDemoSection(in);
    EXPECT_EQ(s.Number, n);
    EXPECT_FALSE(s.Lines.empty());
    if (!s.Lines.empty()) {
      EXPECT_FALSE(s.Lines.front().empty());
    }
  }
  EXPECT_FALSE(ReadDemoSection(in).MarkerFound);
}

}  // namespace
}  // namespace lumaplot
