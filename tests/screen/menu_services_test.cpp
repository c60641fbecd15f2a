// The screen services as a host program meets them: Plot with key scripts
// through the plot menu into the text editor and text files, the screen image
// files and the printer.
#include <gtest/gtest.h>

#include <filesystem>

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_editor.h"
#include "screen_files_support.h"

namespace lumaplot {
namespace {

using namespace lumaplot::testing;

// A host program's data: X with one column of 25 points, Y with two curves.
struct HostData {
  RealMatrix X, Y;
  explicit HostData(int shape) {
    InstallMatrixHooks();
    MakeArray(X, 25, 1);
    MakeArray(Y, 25, 2);
    for (std::uint16_t i = 1; i <= 25; ++i) {
      LetA(X, i, 1, i);
      LetA(Y, i, 1, (i * shape) % 11);
      LetA(Y, i, 2, 30 - i + shape);
    }
  }
  ~HostData() {
    FreeA(X);
    FreeA(Y);
  }
};

// Runs in a scratch directory, so that the menu's default names stay short.
class MenuServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    ::setenv("LUMAPLOT_SNAPSHOTS", "snaps", 1);
    ::setenv("LUMAPLOT_PRINTER", "LPT1.prn", 1);
    ::setenv("LUMAPLOT_ADAPTER", "ega", 1);
  }
  void TearDown() override { std::filesystem::current_path(home_); }

  // The picture rows of snapshot n (the screen while the program waited).
  static std::vector<Rgb> Snapshot(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "snaps/%04d.png", n);
    RgbPicture shot = ReadPng(name);
    shot.Pixels.resize(static_cast<std::size_t>(PlotBottom + 1) * shot.Width);
    return shot.Pixels;
  }
  static std::vector<Rgb> PictureRgb() {
    std::vector<Rgb> rgb;
    for (Byte p : PictureRows()) rgb.push_back(IndexToRgb(Screen(), p));
    return rgb;
  }

  ScratchDir dir_;
  std::filesystem::path home_;
};

TEST_F(MenuServicesTest, EditSaveTextReplotEraseTextLoadText) {
  HostData data(3);
  UseKeyScript(
      "Right Enter "          // main menu: Edit
      "\"Note\" Esc "         // the editor (waits 3 to 7)
      "4*Right Enter Enter "  // edit menu: SaveText, Text.txt (waits 8 to 13)
      "Right Enter "          // Replot: the picture and the text again (14, 15)
      "3*Right Enter "        // EraseText (16 to 19)
      "5*Right Enter Enter "  // LoadText, Text.txt (20 to 26)
      "Enter Enter");         // Quit, Continue (27, 28)
  Plot(data.X, data.Y);
  ASSERT_TRUE(std::filesystem::exists("Text.txt"));
  EXPECT_EQ(TextBuffer[1].Text(), "Note");
  const std::vector<Rgb> withText = PictureRgb();

  // The same picture built from the data, with and without the text.
  DrawPlot();
  const std::vector<Rgb> plain = PictureRgb();
  ShowText();
  EXPECT_EQ(PictureRgb(), withText);
  EXPECT_NE(plain, withText);

  EXPECT_EQ(Snapshot(16), withText);  // after Replot
  EXPECT_EQ(Snapshot(20), plain);     // after EraseText
  EXPECT_EQ(Snapshot(27), withText);  // after LoadText
}

TEST_F(MenuServicesTest, SaveScreenThenLoadItOverAnotherPlot) {
  {
    HostData first(3);
    UseKeyScript("3*Right Enter Enter Enter");  // SaveScreen, Plot.scr, Continue
    Plot(first.X, first.Y);
  }
  ASSERT_TRUE(std::filesystem::exists("Plot.scr"));
  const Bytes saved = PictureRows();

  HostData second(7);
  // LoadScreen: a name that does not exist, error 8 and the prompt again, then
  // Plot.scr; Replot loads the image once more; Continue.
  UseKeyScript(
      "4*Right Enter 8*Del \"none.scr\" Enter Enter 8*Del \"Plot.scr\" Enter "
      "Right Enter Esc Right Enter Enter Enter");
  Plot(second.X, second.Y);
  EXPECT_EQ(PictureRows(), saved);
  EXPECT_EQ(ScreenFileName, "Plot.scr");
}

TEST_F(MenuServicesTest, PrintTwiceWritesThePrintersByteStream) {
  HostData data(5);
  UseKeyScript("2*Right Enter Right Enter Enter");  // Print, Twice, Continue
  Plot(data.X, data.Y);
  PrinterPortClose();
  PrintJob twice;
  twice.Passes = 2;
  EXPECT_TRUE(ReadBytes("LPT1.prn") == ExpectedStream(twice));
  EXPECT_EQ(ReadBytes("LPT1.prn").size(), 3u + EgaBands * (2 * (5 + 640 + 1) + 1) + 2);
}

}  // namespace
}  // namespace lumaplot
