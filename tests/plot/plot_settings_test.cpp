// The settings routines: titles, manual limits, sub-plot cells, overlay and
// square modes, and the clearing of the plot window.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"
#include "plot/plot_test_support.h"
#include "support/case_names.h"

namespace lumaplot {
namespace {

using testing::RunEnding;

// Calls the plot settings routines, then reads the global variables they leave behind, such as
// PlotTitle, XMin and WinLeft, or the framebuffer where the result is pixels. Calls that have to
// be refused end the program, so they run through RunEnding, which hands back the exit status and
// standard output. FatalLine builds the output expected from such a run: the message padded to 79
// characters and a newline.
std::string FatalLine(const std::string& line) { return PadRight(line, 79) + "\n"; }

// [SECTION] SetLabels

TEST(SetLabels, AddsABlankOnEachSideOfTheTitle) {
  SetLabels("Sales", "Year", "Units");
  EXPECT_EQ(PlotTitle, " Sales ");
  EXPECT_EQ(XLabel, "Year");
  EXPECT_EQ(YLabel, "Units");
  // An empty title stays empty instead of becoming two blanks. ClearPlotWindow depends on the
  // difference: a title of blanks gets a cleared strip, an empty one gets none.
  SetLabels("", "x", "");
  EXPECT_EQ(PlotTitle, "");
  EXPECT_EQ(XLabel, "x");
  EXPECT_EQ(YLabel, "");
}

TEST(SetLabels, CutsTo80Characters) {
  // With a blank on both sides 79 letters make 81 characters, one too many, so the cut takes the
  // trailing blank. The axis labels get no blanks and lose what lies beyond character 80.
  SetLabels(std::string(79, 't'), std::string(90, 'x'), std::string(81, 'y'));
  EXPECT_EQ(PlotTitle, " " + std::string(79, 't'));  // only the leading blank is kept
  EXPECT_EQ(XLabel, std::string(80, 'x'));
  EXPECT_EQ(YLabel, std::string(80, 'y'));
  SetLabels(std::string(100, 't'), "", "");
  EXPECT_EQ(PlotTitle, " " + std::string(79, 't'));
}

// [SECTION] Axis

struct AxisCase {
  // Same order as the arguments of Axis, both minimums first: {0, -1, 10, 1} means X from 0 to 10
  // and Y from -1 to 1.
  Real XMinV, YMinV, XMaxV, YMaxV;
  bool Manual;
};
inline void PrintTo(const AxisCase& c, std::ostream* os) {
  *os << c.XMinV << "," << c.YMinV << "," << c.XMaxV << "," << c.YMaxV;
}

// "X_0_to_10_Y_minus1_to_1", automatic limits as "auto".
std::string AxisCaseName(const AxisCase& c) {
  // The sign is spelled out because googletest allows just letters, digits and underscores in the
  // names of parameterized cases: -1 becomes minus1.
  const auto limit = [](Real v) -> std::string {
    if (v == MissingValue) return "auto";
    std::ostringstream text;
    text << (v < 0 ? -v : v);
    return (v < 0 ? "minus" : "") + text.str();
  };
  return "X " + limit(c.XMinV) + " to " + limit(c.XMaxV) + " Y " + limit(c.YMinV) + " to " +
         limit(c.YMaxV);
}

class AxisAcceptedTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisAcceptedTest, StoresTheLimits) {
  const auto& c = GetParam();
  // Limits are stored as passed, MissingValue included. One given limit is enough for manual mode:
  // {Auto, Auto, Auto, 3} sets ManualLimits.
  Axis(c.XMinV, c.YMinV, c.XMaxV, c.YMaxV);
  EXPECT_EQ(XMin, c.XMinV);
  EXPECT_EQ(YMin, c.YMinV);
  EXPECT_EQ(XMax, c.XMaxV);
  EXPECT_EQ(YMax, c.YMaxV);
  EXPECT_EQ(ManualLimits, c.Manual);
}

constexpr Real Auto = MissingValue;

INSTANTIATE_TEST_SUITE_P(
    Limits, AxisAcceptedTest,
    ::testing::Values(AxisCase{0, -1, 10, 1, true}, AxisCase{5, Auto, Auto, Auto, true},
                      AxisCase{Auto, Auto, Auto, 3, true}, AxisCase{Auto, Auto, Auto, Auto, false},
                      AxisCase{40000, 2, Auto, 5, true},  // a pair with one automatic end
                      AxisCase{-1e300, -2, 1e300, -1, true}),
    testing::NamedBy(AxisCaseName));

class AxisRefusedTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisRefusedTest, IsFatalInvalidBorders) {
  const auto c = GetParam();
  const auto result = RunEnding([c] {
    // The fatal report waits for a key before it ends the program. Without this Enter the script
    // would be used up and the run would end with status 3 instead of 0.
    UseKeyScript("Enter");
    Axis(c.XMinV, c.YMinV, c.XMaxV, c.YMaxV);
  });
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, FatalLine("* Fatal error * 4 * Axis * Invalid borders"));
}

// A pair is refused when both ends are given and the minimum is not below the maximum: 5 to 5, 6
// to 5, 3 to 3, 2 to -2. One bad pair is enough, whether the other is valid (X 0 to 1) or
// automatic.
INSTANTIATE_TEST_SUITE_P(Limits, AxisRefusedTest,
                         ::testing::Values(AxisCase{5, Auto, 5, Auto, false},
                                           AxisCase{6, 0, 5, 1, false}, AxisCase{0, 3, 1, 3, false},
                                           AxisCase{Auto, 2, Auto, -2, false}),
                         testing::NamedBy(AxisCaseName));

TEST(Axis, FourAutomaticLimitsReturnToAutomaticScaling) {
  Axis(0, 0, 1, 1);
  ASSERT_TRUE(ManualLimits);
  Axis(Auto, Auto, Auto, Auto);
  EXPECT_FALSE(ManualLimits);
  EXPECT_EQ(XMin, Auto);
}

// [SECTION] SubPlot

struct CellCase {
  int Rows, Cols, Index;
  int Left, Top, Right, Bottom;
};
inline void PrintTo(const CellCase& c, std::ostream* os) {
  *os << c.Rows << "x" << c.Cols << " cell " << c.Index;
}

class SubPlotTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(SubPlotTest, SelectsTheCellOnEga) {
  const auto& c = GetParam();
  SubPlot(static_cast<Byte>(c.Rows), static_cast<Byte>(c.Cols), static_cast<Byte>(c.Index));
  EXPECT_TRUE(GraphicsActive);  // graphics mode starts first
  EXPECT_EQ(WinLeft, c.Left);
  EXPECT_EQ(WinTop, c.Top);
  EXPECT_EQ(WinRight, c.Right);
  EXPECT_EQ(WinBottom, c.Bottom);
  // Graphics mode must not stay on for the next case, or its GraphicsActive check would hold even
  // if SubPlot did not start the mode.
  CloseGraphMode();
}

// Cells count from 1 along a row, then down. The area is 640 x 338 pixels and cell sizes are
// whole-number quotients: 2 x 2 gives 320 x 169, so cell 4 starts at (320, 169). With three
// columns 640 div 3 = 213, so cell 3 spans 426..638 and pixel column 639 goes unused. With 255 x
// 255 a cell is 2 x 1 pixels, and cell 255 ends the first row: 254 * 2 = 508.
INSTANTIATE_TEST_SUITE_P(
    Cells, SubPlotTest,
    ::testing::Values(CellCase{2, 2, 4, 320, 169, 639, 337}, CellCase{2, 2, 1, 0, 0, 319, 168},
                      CellCase{2, 2, 2, 320, 0, 639, 168}, CellCase{2, 2, 3, 0, 169, 319, 337},
                      CellCase{1, 1, 1, 0, 0, 639, 337}, CellCase{3, 1, 2, 0, 112, 639, 223},
                      CellCase{1, 3, 3, 426, 0, 638, 337}, CellCase{255, 255, 255, 508, 0, 509, 0}),
    testing::NamedBy([](const CellCase& c) {
      return std::to_string(c.Rows) + "x" + std::to_string(c.Cols) + " cell " +
             std::to_string(c.Index);
    }));

TEST(SubPlot, DrawsNothing) {
  InitGraphMode();
  PutPixel(5, 5, 7);
  const auto before = Screen().Pixels;
  SubPlot(2, 3, 5);
  EXPECT_EQ(Screen().Pixels, before);
  CloseGraphMode();
}

struct BadCellCase {
  int Rows, Cols, Index;
};
inline void PrintTo(const BadCellCase& c, std::ostream* os) {
  *os << c.Rows << "x" << c.Cols << " cell " << c.Index;
}

class SubPlotRefusedTest : public ::testing::TestWithParam<BadCellCase> {};

TEST_P(SubPlotRefusedTest, IsFatalInvalidWindowNumber) {
  const auto c = GetParam();
  const auto result = RunEnding([c] {
    UseKeyScript("Enter");
    SubPlot(static_cast<Byte>(c.Rows), static_cast<Byte>(c.Cols), static_cast<Byte>(c.Index));
  });
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, FatalLine("* Fatal error * 5 * SubPlot * Invalid window number"));
}

// A valid index lies in 1..Rows * Cols: for 2 x 2 both 5 and 0 fall outside. Without rows or
// columns there is no cell, so even index 1 is refused.
INSTANTIATE_TEST_SUITE_P(Cells, SubPlotRefusedTest,
                         ::testing::Values(BadCellCase{2, 2, 5}, BadCellCase{2, 2, 0},
                                           BadCellCase{0, 0, 0}, BadCellCase{0, 5, 1},
                                           BadCellCase{3, 0, 2}),
                         testing::NamedBy([](const BadCellCase& c) {
                           return std::to_string(c.Rows) + "x" + std::to_string(c.Cols) + " cell " +
                                  std::to_string(c.Index);
                         }));

// [SECTION] Modes

TEST(Modes, HoldAndSquare) {
  HoldOn();
  EXPECT_TRUE(HoldPlot);
  HoldOff();
  EXPECT_FALSE(HoldPlot);
  SquareOn(1, 0);
  EXPECT_TRUE(SquarePlot);
  EXPECT_EQ(SquareAdjustX, 1);
  EXPECT_EQ(SquareKeepMin, 0);
  SquareOff();
  EXPECT_FALSE(SquarePlot);
  EXPECT_EQ(SquareAdjustX, 1);  // the adjustment is kept for the next SquareOn
}

TEST(Modes, WaitAnyKeyWaitsForANewKey) {
  const auto result = RunEnding([] {
    UseKeyScript("+a");  // typed ahead, so discarded: no key is left to end the wait
    WaitAnyKey();
  });
  EXPECT_EQ(result.ExitStatus, 3);
  const auto answered = RunEnding([] {
    UseKeyScript("+a b");
    WaitAnyKey();
  });
  EXPECT_TRUE(answered.ReturnedNormally);
}

// [SECTION] ClearPlotWindow

// The screen around a small window as characters: '.' background, '#' the
// frame colour, 'o' the colour painted before, which must survive.
std::vector<std::string> Picture(int x1, int y1, int x2, int y2) {
  std::vector<std::string> rows;
  for (int y = y1; y <= y2; ++y) {
    std::string row;
    for (int x = x1; x <= x2; ++x) {
      const int c = Screen().Pixels[static_cast<std::size_t>(y * Screen().Width + x)];
      // A colour that is none of the three shows as '?', which no expected picture contains, so a
      // stray pixel fails the comparison.
      row += c == 0 ? '.' : c == AxisColor ? '#' : c == 3 ? 'o' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

class ClearPlotWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphMode();
    SetFillStyle(SolidFill, 3);
    Bar(0, 0, GetMaxX(), GetMaxY());
    // A 24 x 12 window at (10, 20)..(33, 31).
    WinLeft = 10;
    WinTop = 20;
    WinRight = 33;
    WinBottom = 31;
  }
  void TearDown() override { CloseGraphMode(); }
  std::vector<std::string> Around() const { return Picture(8, 18, 35, 33); }
};

TEST_F(ClearPlotWindowTest, FrameThroughTheMiddleOfTheTitleStrip) {
  SetLabels(" ", "", "");  // a title of blanks: the strip shows, no glyph pixels
  // SetLabels has turned the one blank into three, 24 pixels. The frame's top edge runs through
  // the strip's middle row and must not show there, as it would if the frame were drawn over the
  // cleared strip.
  ClearPlotWindow();
  // Title 3 characters wide: x = 10 + (23 - 24) div 2 = 10, strip 10..34 x 20..28.
  const std::vector<std::string> expected = {
      "oooooooooooooooooooooooooooo", "oooooooooooooooooooooooooooo",
      "oo.........................o",  // y 20: the cleared strip runs one past the window
      "oo.........................o", "oo.........................o",
      "oo.........................o",
      "oo.........................o",  // y 24: the frame's top edge lies under the strip
      "oo.........................o", "oo.........................o",
      "oo.........................o",
      "oo.........................o",  // y 28: last row of the strip
      "oo#......................#oo", "oo#......................#oo",
      "oo########################oo",  // y 31
      "oooooooooooooooooooooooooooo", "oooooooooooooooooooooooooooo",
  };
  EXPECT_EQ(Around(), expected);
}

TEST_F(ClearPlotWindowTest, WithoutATitleTheFrameStartsAtTheTop) {
  SetLabels("", "", "");
  ClearPlotWindow();
  const std::vector<std::string> expected = {
      "oooooooooooooooooooooooooooo", "oooooooooooooooooooooooooooo",
      "oo########################oo", "oo#......................#oo",
      "oo#......................#oo", "oo#......................#oo",
      "oo#......................#oo", "oo#......................#oo",
      "oo#......................#oo", "oo#......................#oo",
      "oo#......................#oo", "oo#......................#oo",
      "oo#......................#oo", "oo########################oo",
      "oooooooooooooooooooooooooooo", "oooooooooooooooooooooooooooo",
  };
  EXPECT_EQ(Around(), expected);
}

TEST_F(ClearPlotWindowTest, ANarrowTitleIsCentredAndTheFrameShowsBesideIt) {
  WinRight = 49;  // 40 pixels wide now
  SetLabels("", "", "");
  // Set directly, since SetLabels would widen the single blank to three.
  PlotTitle = " ";  // one blank, 8 pixels: x = 10 + (39 - 8) div 2 = 25, strip 25..33
  ClearPlotWindow();
  // Row 24 holds the frame's top edge. Its 40 pixels split into 15 of frame (10..24), 9 of strip
  // (25..33) and 16 of frame (34..49).
  const auto rows = Picture(10, 24, 49, 24);
  EXPECT_EQ(rows[0], std::string(15, '#') + std::string(9, '.') + std::string(16, '#'));
}

TEST_F(ClearPlotWindowTest, NoFrameWhenFrameOnIsOff) {
  FrameOn = false;
  SetLabels("", "", "");
  ClearPlotWindow();
  for (const auto& row : Picture(10, 20, 33, 31)) EXPECT_EQ(row, std::string(24, '.'));
}

TEST_F(ClearPlotWindowTest, HoldPlotLeavesTheScreenUntouched) {
  const auto before = Screen().Pixels;
  HoldOn();
  SetLabels("Title", "", "");
  ClearPlotWindow();
  EXPECT_EQ(Screen().Pixels, before);
}

TEST_F(ClearPlotWindowTest, TheTitleIsWrittenInTheAxisColourBelowTheStripTop) {
  SetLabels("HI", "", "");
  ClearPlotWindow();
  // " HI " is 32 pixels, wider than the window: it starts at WinLeft.
  bool ink = false;
  // These are the 32 columns of the title. The strip's first row stays free of the axis colour,
  // and the glyphs lie in the eight rows below. The strip also hides the narrower frame, so axis
  // colour found there belongs to the text.
  for (int x = 10; x < 42; ++x) {
    EXPECT_NE(Screen().Pixels[static_cast<std::size_t>(20 * Screen().Width + x)], AxisColor);
    for (int y = 21; y <= 28; ++y)
      ink = ink || Screen().Pixels[static_cast<std::size_t>(y * Screen().Width + x)] == AxisColor;
  }
  EXPECT_TRUE(ink);
  // Centring alone would give 10 + (23 - 32) div 2 = 6. The start is held at WinLeft, so the pixel
  // just left of the window keeps its colour.
  EXPECT_EQ(Screen().Pixels[static_cast<std::size_t>(20 * Screen().Width + 9)], 3);
}

}  // namespace
}  // namespace lumaplot
