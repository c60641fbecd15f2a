// The plot menu after a picture, driven by key scripts: the edit loop with its
// menu, printing, saving and loading the screen, restoring the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "plot/plot_test_support.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using Pixels = std::vector<std::uint8_t>;

// Host data: one X column and two Y columns, through hooks of the test's own.
struct Curves {
  std::vector<std::vector<Real>> Cols;
};
std::int32_t ColumnCount(const void* d) {
  return static_cast<std::int32_t>(static_cast<const Curves*>(d)->Cols.size());
}
std::int32_t RowCount(const void* d, std::int32_t col) {
  return static_cast<std::int32_t>(static_cast<const Curves*>(d)->Cols.at(col - 1).size());
}
Real Element(const void* d, std::int32_t row, std::int32_t col) {
  return static_cast<const Curves*>(d)->Cols.at(col - 1).at(row - 1);
}

class PlotMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("plot-menu-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    NColX = NColY = ColumnCount;
    NRowX = NRowY = RowCount;
    GetMX = GetMY = Element;
    for (int i = 0; i < 20; ++i) {
      x_.Cols.resize(1);
      x_.Cols[0].push_back(i);
      y_.Cols.resize(2);
      y_.Cols[0].push_back(std::sin(i / 3.0));
      y_.Cols[1].push_back(std::cos(i / 4.0));
      other_.Cols.resize(1);
      other_.Cols[0].push_back(i * i);
    }
    SetLabels("Menu test", "x", "y");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir_, ignored);
  }

  static Pixels PictureRows() {
    const Framebuffer& fb = Screen();
    return Pixels(fb.Pixels.begin(), fb.Pixels.begin() + (PlotBottom + 1) * fb.Width);
  }

  std::filesystem::path dir_;
  Curves x_, y_, other_;
};

TEST_F(PlotMenuTest, TextTypedInTheEditorStaysOverThePictureAfterContinue) {
  // Edit, type "Note", ESC, Quit, Continue.
  UseKeyScript("Right Enter \"Note\" Esc Enter Enter");
  Plot(x_, y_);
  EXPECT_EQ(TextBuffer[1].Text(), "Note");
  // The first cell shows the N in the text colour over the cleared cell.
  EXPECT_EQ(GetPixel(1, 1), MapColor(EditTextColor));
}

TEST_F(PlotMenuTest, ReplotKeepsTheTextAndEraseTextRemovesIt) {
  UseKeyScript("Right Enter \"Hi\" Esc Right Enter Enter Enter");  // Replot, Quit, Continue
  Plot(x_, y_);
  const Pixels replotted = PictureRows();
  EXPECT_EQ(TextBuffer[1].Text(), "Hi");

  UseKeyScript("Right Enter \"Hi\" Esc 3*Right Enter Enter Enter");  // EraseText, Quit, Continue
  Plot(x_, y_);
  EXPECT_EQ(TextBuffer[1].Length, 0);
  const Pixels erased = PictureRows();
  EXPECT_NE(erased, replotted);

  StatusLineOn = false;  // the same picture without any text
  Plot(x_, y_);
  StatusLineOn = true;
  EXPECT_EQ(PictureRows(), erased);
}

TEST_F(PlotMenuTest, TheTextOfAnEarlierPictureIsDroppedByTheNextMenu) {
  UseKeyScript("Right Enter \"Old\" Esc Enter Enter Enter");
  Plot(x_, y_);
  ASSERT_EQ(TextBuffer[1].Text(), "Old");
  Plot(x_, other_);  // the third Enter continues the second picture
  EXPECT_EQ(TextBuffer[1].Length, 0);
}

TEST_F(PlotMenuTest, SaveTextAndLoadTextThroughTheEditMenu) {
  // Edit "Kept", ESC; SaveText with the default name; EraseText; LoadText; Quit; Continue.
  UseKeyScript(
      "Right Enter \"Kept\" Esc 4*Right Enter Enter 3*Right Enter 5*Right Enter Enter "
      "Enter Enter");
  Plot(x_, y_);
  EXPECT_TRUE(std::filesystem::exists("Text.txt"));
  EXPECT_EQ(TextBuffer[1].Text(), "Kept");
}

TEST_F(PlotMenuTest, LoadScreenBringsBackTheSavedPictureAndRestoreTheNewOne) {
  UseKeyScript("3*Right Enter Enter Enter");  // SaveScreen as Plot.scr, Continue
  Plot(x_, y_);
  ASSERT_TRUE(std::filesystem::exists("Plot.scr"));
  const Pixels first = PictureRows();

  StatusLineOn = false;
  Plot(x_, other_);
  const Pixels second = PictureRows();
  StatusLineOn = true;
  ASSERT_NE(first, second);

  UseKeyScript("4*Right Enter Enter Enter");  // LoadScreen of Plot.scr, Continue
  Plot(x_, other_);
  EXPECT_EQ(PictureRows(), first);

  // LoadScreen, then Restore (Left from item 1) draws the plot of this menu's data again.
  UseKeyScript("4*Right Enter Enter Left Enter Enter");
  Plot(x_, other_);
  EXPECT_EQ(PictureRows(), second);
}

TEST_F(PlotMenuTest, AfterLoadScreenTheEarlierTextIsGoneAndSaveTextSaysThereIsNone) {
  const std::string snapshots = (dir_ / "snapshots").string();
  ::setenv("LUMAPLOT_SNAPSHOTS", snapshots.c_str(), 1);
  UseKeyScript(
      "3*Right Enter Enter "             // SaveScreen as Plot.scr
      "Right Enter \"Note\" Esc Enter "  // Edit: type "Note", ESC, Quit
      "4*Right Enter Enter "             // LoadScreen of Plot.scr
      "Right Enter Esc 4*Right Enter "   // Edit, ESC, SaveText: "Text does not exist"
      "Space Enter Enter");              // the error line's key, Quit, Continue
  Plot(x_, y_);
  EXPECT_EQ(TextBuffer[1].Length, 0);
  EXPECT_FALSE(std::filesystem::exists("Text.txt")) << "SaveText asked for a name and saved";
  // One wait per key: the 28th, for Space, is the error line's.
  int width = 0, height = 0;
  const auto errorWait = testing::ReadPngRgb(snapshots + "/0028.png", width, height);
  ASSERT_FALSE(errorWait.empty());
  const Rgb errorBackground = IndexToRgb(Screen(), ErrorAttr / 16);
  const std::size_t corner = (std::size_t(height - 1) * width + width - 1) * 3;
  EXPECT_EQ((Rgb{errorWait[corner], errorWait[corner + 1], errorWait[corner + 2]}),
            errorBackground);
}

TEST_F(PlotMenuTest, LoadScreenPromptsAgainForANameThatDoesNotExist) {
  {
    UseKeyScript("3*Right Enter Enter Enter");
    Plot(x_, y_);
  }
  const Pixels saved = PictureRows();
  StatusLineOn = false;
  Plot(x_, other_);
  StatusLineOn = true;
  // The name is replaced by "nofile": 8 Backspaces clear the field's 8 characters.
  UseKeyScript(
      "4*Right Enter End 8*Backspace \"nofile\" Enter "  // not found
      "Space "                                           // the error line's key
      "End 6*Backspace \"Plot.scr\" Enter Enter");       // found, Continue
  Plot(x_, other_);
  EXPECT_EQ(PictureRows(), saved);
}

TEST_F(PlotMenuTest, PrintTwiceSendsEveryBandTwice) {
  ::setenv("LUMAPLOT_PRINTER", (dir_ / "printer.prn").c_str(), 1);
  UseKeyScript("2*Right Enter Right Enter Enter");  // Print, Twice, Continue
  Plot(x_, y_);
  PrinterPortClose();
  std::ifstream in(dir_ / "printer.prn", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  const int bands = PlotBottom / 8 + 1;
  const int columns = GetMaxX() + 1;
  ASSERT_EQ(bytes.size(), std::size_t(3 + bands * (2 * (5 + columns + 1) + 1) + 2));
  EXPECT_EQ(bytes[0], 27);
  EXPECT_EQ(bytes[1], '3');
  EXPECT_EQ(bytes[2], 24);
  EXPECT_EQ(bytes[bytes.size() - 2], 27);
  EXPECT_EQ(bytes[bytes.size() - 1], '2');
}

TEST_F(PlotMenuTest, RestoreOfAnOverlayReportsThatItCannotBeRestored) {
  const std::string snapshots = (dir_ / "snapshots").string();
  ::setenv("LUMAPLOT_SNAPSHOTS", snapshots.c_str(), 1);
  StatusLineOn = false;
  Plot(x_, y_);
  StatusLineOn = true;
  HoldOn();
  // Waits: the menu on item 1, five Rights, Restore's error line, the menu again.
  UseKeyScript("5*Right Enter Space Enter");
  Plot(x_, other_);
  HoldOff();
  EXPECT_FALSE(std::filesystem::exists(snapshots + "/0009.png"));
  int width = 0, height = 0;
  const auto errorWait = testing::ReadPngRgb(snapshots + "/0007.png", width, height);
  ASSERT_FALSE(errorWait.empty());
  const Rgb errorBackground = IndexToRgb(Screen(), ErrorAttr / 16);
  const std::size_t corner = (std::size_t(height - 1) * width + width - 1) * 3;
  EXPECT_EQ((Rgb{errorWait[corner], errorWait[corner + 1], errorWait[corner + 2]}),
            errorBackground);
}

TEST_F(PlotMenuTest, AltXThenYEndsTheProgramWithStatusZero) {
  const auto result = testing::RunEnding([&] {
    UseKeyScript("Alt-X y");
    Plot(x_, y_);
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
}

}  // namespace
}  // namespace lumaplot
