// Screen printing: the exact byte stream into the printer file (Single, Twice,
// densities, invert), the last band on EGA, Quit sending nothing, the printer
// that is not ready, ESC to pause and stop, and the fast band builder against
// the pixel-by-pixel column byte.
#include "lumaplot/screen/printing.h"

#include <gtest/gtest.h>

#include <random>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"
#include "screen_files_support.h"
#include "support/case_names.h"

namespace lumaplot {
namespace {

using namespace lumaplot::testing;

// Runs PrintScreen with scripted menu keys, lets it write to a file instead of a printer, and
// compares the bytes with the stream ExpectedStream builds from a PrintJob. The fixture points
// LUMAPLOT_PRINTER into a scratch directory and starts graphics before each test. A test then
// paints a picture, sets the keys, prints, and reads the result through Printed(), which closes
// the port first. The tests of BandBytes and BandByte work on the screen directly, without the
// printer file.
class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("LUMAPLOT_PRINTER", Printout().c_str(), 1);
    StartGraphics();
  }
  std::string Printout() const { return dir_ / "LPT1.prn"; }
  // The port is closed before the file is read, so the stream is complete. Calling this again
  // without printing gives the same bytes.
  Bytes Printed() {
    PrinterPortClose();
    return ReadBytes(Printout());
  }
  // The first position where two streams differ, for a readable failure.
  static std::string FirstDifference(const Bytes& a, const Bytes& b) {
    // If one stream is the beginning of the other, the loop stops at the shorter one's end: sizes
    // 2 and 3 with equal starts report byte 2.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i);
  }
  ScratchDir dir_;
};

// Comparing with == keeps a failure from listing thousands of bytes. On failure both arguments are
// evaluated a second time, so they must give the same value twice. FirstDifference is a member of
// PrintingTest, so the macro works only in tests built on that class.
#define EXPECT_STREAM(actual, expected) \
  EXPECT_TRUE((actual) == (expected)) << FirstDifference((actual), (expected))

// [SECTION] The byte stream

TEST_F(PrintingTest, SingleInMode6IsTheBandsOf640ColumnBytes) {
  PaintPicture(1);
  UseKeyScript("Enter");
  PrintScreen(false, 6, false);
  const Bytes printed = Printed();
  // Three bytes open the printout and two close it. Each of the 43 bands has 5 bytes of command,
  // 640 columns and 2 line-end bytes, 647 in all, which makes 27826.
  EXPECT_EQ(printed.size(), 3u + EgaBands * (5 + 640 + 2) + 2);
  EXPECT_STREAM(printed, ExpectedStream({}));
  // One band as the printer sees it: 27, 42, 6, 128, 2, the columns, 13, 10.
  EXPECT_EQ(Bytes(printed.begin() + 3, printed.begin() + 8), (Bytes{27, 42, 6, 128, 2}));
  EXPECT_EQ(printed[3 + 645], 13);
  EXPECT_EQ(printed[3 + 646], 10);
}

TEST_F(PrintingTest, TwiceSendsEveryBandTwiceThenOneLineFeed) {
  PaintPicture(2);
  UseKeyScript("Right Enter");
  PrintScreen(false, 6, false);
  PrintJob twice;
  // Both passes of a band must land on the same paper line, so the line feed comes only after the
  // second.
  twice.Passes = 2;
  EXPECT_STREAM(Printed(), ExpectedStream(twice));
}

struct DensityCase {
  int Density;
  Byte Mode;
};

void PrintTo(const DensityCase& c, std::ostream* os) { *os << "density " << c.Density; }

class DensityTest : public PrintingTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(DensityTest, SelectsTheBitImageMode) {
  // Checks the mapping by itself first, then that the same mode really arrives in the printed
  // stream.
  EXPECT_EQ(DensityMode(static_cast<Byte>(GetParam().Density)), GetParam().Mode);
  PaintPicture(3);
  UseKeyScript("Enter");
  PrintScreen(false, static_cast<Byte>(GetParam().Density), false);
  PrintJob job;
  job.Mode = GetParam().Mode;
  EXPECT_STREAM(Printed(), ExpectedStream(job));
}

// The expected modes fit the remainder of a division by 7, with 0 and 5 replaced by 4: 8 gives 1,
// 13 gives 6, 255 gives 3, and 7 gives 0 and so 4.
INSTANTIATE_TEST_SUITE_P(
    Densities, DensityTest,
    ::testing::Values(DensityCase{6, 6}, DensityCase{1, 1},  // ESC "L"
                      DensityCase{0, 4}, DensityCase{5, 4}, DensityCase{7, 4}, DensityCase{8, 1},
                      DensityCase{13, 6}, DensityCase{2, 2}, DensityCase{3, 3}, DensityCase{4, 4},
                      DensityCase{255, 3}),
    testing::NamedBy([](const DensityCase& c) { return "Density" + std::to_string(c.Density); }));

TEST_F(PrintingTest, ColumnBytesOfKnownPixelsAndTheirInverse) {
  ClearDevice();
  PutPixel(0, 0, 1);                                          // top pixel alone: 128
  for (int y = 0; y < 8; ++y) PutPixel(5, y, 15);             // all eight: 255
  PutPixel(7, 7, 2);                                          // bottom pixel alone: 1
  for (int y = 336; y <= GetMaxY(); ++y) PutPixel(9, y, 15);  // last band: rows 336, 337 only
  UseKeyScript("Enter");
  PrintScreen(false, 6, false);
  const Bytes plain = Printed();
  // Skips the 3 opening bytes and the 5 command bytes of the first band, so adding x gives the
  // byte of column x.
  const std::size_t band0 = 3 + 5;
  EXPECT_EQ(plain[band0 + 0], 128);
  EXPECT_EQ(plain[band0 + 5], 255);
  EXPECT_EQ(plain[band0 + 7], 1);
  EXPECT_EQ(plain[band0 + 1], 0);
  // Each band before it takes 647 bytes, so the columns of band 42 start at 27182. Its two printed
  // rows are the top two bits, 128 + 64 = 0xC0.
  const std::size_t band42 = 3 + 42 * 647 + 5;
  EXPECT_EQ(plain[band42 + 9], 0xC0);
  EXPECT_EQ(plain[band42 + 8], 0);

  // The second printout starts with a new file, so the offsets band0 and band42 hold for it as
  // well.
  std::filesystem::remove(Printout());
  UseKeyScript("Enter");
  PrintScreen(true, 6, false);
  const Bytes inverted = Printed();
  EXPECT_EQ(inverted[band0 + 0], 127);
  EXPECT_EQ(inverted[band0 + 5], 0);
  EXPECT_EQ(inverted[band0 + 1], 255);
  // Below PlotBottom there are no pixels to print: inverted, dots everywhere.
  EXPECT_EQ(inverted[band42 + 9], 0x3F);
  EXPECT_EQ(inverted[band42 + 8], 0xFF);
  PrintJob job;
  job.Invert = true;
  EXPECT_STREAM(inverted, ExpectedStream(job));
}

TEST_F(PrintingTest, ThePrintingMessageStaysInTheStatusLine) {
  UseKeyScript("Enter");
  PrintScreen(false, 6, false);
  EXPECT_TRUE(StatusLineIs(
      [] { StatusMessage(2, "Printing...                 ESC - terminate", MessageAttr); },
      "the printing message"));
}

// [SECTION] Quit, a printer that is not ready

TEST_F(PrintingTest, QuitSendsNothingAtAll) {
  PaintPicture(4);
  UseKeyScript("Right Right Enter");
  PrintScreen(false, 6, false);
  PrinterPortClose();
  // The file must not even exist: choosing Quit may not open the printer. The second script
  // reaches Quit with Left, which wraps round from the first menu entry to the last.
  EXPECT_FALSE(std::filesystem::exists(Printout()));
  UseKeyScript("Left Enter");
  PrintScreen(false, 6, false);
  PrinterPortClose();
  EXPECT_FALSE(std::filesystem::exists(Printout()));
}

TEST(PrintingNotReady, ShowsError28AndOffersTheMenuAgain) {
  ScratchDir dir;
  ::setenv("LUMAPLOT_PRINTER", (dir / "no/such/dir/LPT1.prn").c_str(), 1);
  ::setenv("LUMAPLOT_SNAPSHOTS", dir.Path().c_str(), 1);
  // The final Left reaches Quit only because the menu starts at Single each time it is offered.
  StartGraphics();
  // Single: not ready, a key for the error; Twice: the same; then Quit.
  UseKeyScript("Enter Enter Right Enter Enter Left Enter");
  PrintScreen(false, 6, false);
  // The second wait is the error's.
  const RgbPicture shot = ReadPng(dir / "0002.png");
  ASSERT_EQ(shot.Height, GetMaxY() + 1);
  // Draws the expected line on the live screen, which is then compared with the snapshot. The
  // comparison uses RGB values because the PNG holds colours, not palette indexes.
  StatusMessage(1, "* Error * 28 * PrintScreen * Printer is not ready", ErrorAttr);
  const Framebuffer& fb = Screen();
  for (int y = PlotBottom + 1; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      ASSERT_EQ(shot.At(x, y),
                IndexToRgb(fb, fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x]))
          << x << "," << y;
    }
  }
}

// [SECTION] ESC during the printout

struct BreakCase {
  const char* Name;
  const char* Keys;
  // The number of whole bands expected. ESC takes effect between bands, so after:42 leaves out
  // just the last of the 43.
  int Bands;
  bool Closed;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.Name; }

class PrintBreakTest : public PrintingTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PrintBreakTest, StopsOrGoesOn) {
  PaintPicture(5);
  UseKeyScript(GetParam().Keys);
  PrintScreen(false, 6, false);
  PrintJob job;
  job.Bands = GetParam().Bands;
  job.Closed = GetParam().Closed;
  EXPECT_STREAM(Printed(), ExpectedStream(job));
  EXPECT_FALSE(KeyPressed());  // the key was read, not left behind
}

INSTANTIATE_TEST_SUITE_P(Keys, PrintBreakTest,
                         ::testing::Values(
                             // ESC before band 5, then Y: five bands, and the printer keeps its
                             // 8-dot spacing (no ESC "2").
                             BreakCase{"EscYes", "Enter after:5 +Esc y", 5, false},
                             BreakCase{"EscYesFirstBand", "Enter +Esc Y", 0, false},
                             BreakCase{"EscNo", "Enter after:5 +Esc n", EgaBands, true},
                             // Other answers are ignored until Y or N.
                             BreakCase{"EscEnterNo", "Enter after:20 +Esc Enter Esc N", EgaBands,
                                       true},
                             BreakCase{"OtherKey", "Enter after:3 +x", EgaBands, true},
                             BreakCase{"EscYesAtTheLastBand", "Enter after:42 +Esc y", 42, false}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

// [SECTION] The column bytes

TEST(BandBytes, EqualBandByteForEveryColumnOfEveryBand) {
  for (const char* adapter : {"ega", "hercules", "vga"}) {
    SCOPED_TRACE(adapter);
    StartGraphics(adapter);
    FullViewPort();
    std::mt19937 rng(5);
    for (int y = 0; y <= GetMaxY(); ++y) {
      // About one pixel in five gets a random colour from 0 to 15, the rest stay 0, so column
      // bytes hold a mix of dots and gaps.
      for (int x = 0; x <= GetMaxX(); ++x)
        PutPixel(x, y, static_cast<int>(rng() % 5 == 0 ? rng() % 16 : 0));
    }
    Bytes columns(static_cast<std::size_t>(GetMaxX() + 1));
    for (bool direct : {false, true}) {
      // The division includes the partly filled last band: with PlotBottom 337 it is band 42,
      // where both functions must treat the rows below PlotBottom alike.
      for (int band = 0; band <= PlotBottom / 8; ++band) {
        BandBytes(band, direct, columns.data());
        for (int x = 0; x <= GetMaxX(); ++x) {
          ASSERT_EQ(columns[static_cast<std::size_t>(x)], BandByte(x, band, direct))
              << "column " << x << ", band " << band << (direct ? ", direct" : "");
        }
      }
    }
    CloseGraphMode();
  }
}

TEST(BandBytes, DirectReadsPlaneZero) {
  StartGraphics();
  FullViewPort();
  ClearDevice();
  PutPixel(0, 0, 2);  // no bit in plane 0
  PutPixel(1, 0, 3);
  PutPixel(2, 0, 1);
  // Without direct any colour but 0 makes a dot; with it only the lowest colour bit counts, so
  // colour 2 vanishes while 1 and 3 still print.
  EXPECT_EQ(BandByte(0, 0, false), 128);
  EXPECT_EQ(BandByte(0, 0, true), 0);
  EXPECT_EQ(BandByte(1, 0, true), 128);
  EXPECT_EQ(BandByte(2, 0, true), 128);
}

TEST_F(PrintingTest, WithoutTheStatusLineThePictureUnderItComesBack) {
  StatusLineOn = false;
  PaintPicture(6);
  const Bytes status = StatusRows();
  UseKeyScript("Enter");
  PrintScreen(false, 6, false);
  EXPECT_EQ(StatusRows(), status);
  // Quit also draws the menu over the status rows and must restore them. It sends nothing, so the
  // stream checked at the end is still that of the single printout.
  UseKeyScript("Right Right Enter");
  PrintScreen(false, 6, false);
  EXPECT_EQ(StatusRows(), status);
  EXPECT_STREAM(Printed(), ExpectedStream({}));
}

}  // namespace
}  // namespace lumaplot
