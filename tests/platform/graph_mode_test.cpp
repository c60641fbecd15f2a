// Opening the emulated adapter: detection, the driver directory, results and
// messages, the defaults InitGraph sets, the palette and its colours.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "support/case_names.h"
#include "support/child_process.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::OpenTestScreen;

// Starts graphics by detection, with path as the driver directory, and hands back the result code.
// Reading GraphResult resets it, so a caller that needs the code twice must keep the returned
// value. The driver and mode that InitGraph writes back are dropped.
int Open(const std::string& path) {
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, path);
  return GraphResult();
}

// MaxX and MaxY are the highest coordinates, not sizes: 639 and 349 mean a 640 x 350 screen.
// MaxColor is likewise the highest index, so 15 means sixteen colours and 1 means two.
struct AdapterCase {
  const char* Name;
  int Driver, Mode, MaxX, MaxY, MaxColor;
};

class AdapterTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterTest, DetectAndInitGiveTheAdaptersDriverModeAndScreen) {
  const AdapterCase& c = GetParam();
  ::setenv("LUMAPLOT_ADAPTER", c.Name, 1);
  // Starting from -1 makes the checks below depend on what DetectGraph writes into both variables.
  int driver = -1, mode = -1;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, c.Driver);
  EXPECT_EQ(mode, c.Mode);
  // Detect makes InitGraph choose the adapter and write its choice back. Both variables are set
  // afresh so that what DetectGraph left in them cannot satisfy the checks.
  driver = Detect;
  mode = -1;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), GrOk);
  EXPECT_TRUE(GraphOpen());
  EXPECT_EQ(driver, c.Driver);
  EXPECT_EQ(mode, c.Mode);
  EXPECT_EQ(GetMaxX(), c.MaxX);
  EXPECT_EQ(GetMaxY(), c.MaxY);
  EXPECT_EQ(GetMaxColor(), c.MaxColor);
  EXPECT_EQ(Screen().Width, c.MaxX + 1);
  // One element per pixel with no padding at the row ends, even in two colours: hercules has 720 *
  // 348 = 250560 elements.
  EXPECT_EQ(Screen().Pixels.size(), static_cast<std::size_t>((c.MaxX + 1) * (c.MaxY + 1)));
  // Letter case of the name does not matter.
  ::setenv("LUMAPLOT_ADAPTER", (std::string(c.Name) == "ega" ? "EGA" : c.Name), 1);
  // Only the ega case gets a new spelling; the others start again under the same name. The device
  // is still open here, so this also covers InitGraph without a CloseGraph before it.
  EXPECT_EQ(Open(""), GrOk);
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdapterTest,
                         ::testing::Values(AdapterCase{"ega", EGA, EGAHi, 639, 349, 15},
                                           AdapterCase{"vga", VGA, VGAHi, 639, 479, 15},
                                           AdapterCase{"cga", CGA, CGAHi, 639, 199, 1},
                                           AdapterCase{"hercules", HercMono, HercMonoHi, 719, 347,
                                                       1}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

TEST(GraphModeTest, EgaIsTheDefaultAdapter) {
  ::unsetenv("LUMAPLOT_ADAPTER");
  int driver = -1, mode = -1;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, EGA);
  EXPECT_EQ(Open(""), GrOk);
  // The height alone tells the adapters apart: 349 for ega against 479, 199 and 347 for the
  // others.
  EXPECT_EQ(GetMaxY(), 349);
}

// An adapter name that none has is a bad setting, whether it is asked for by
// detection or by graphics start-up: not "hardware not detected".
TEST(GraphModeTest, UnknownAdapterEndsTheRunAsABadSetting) {
  // The child sets "Tandy" but the message shows "tandy", so the name is reported in lower case.
  // The text is compared with the whole of stderr, which means additional output fails the test
  // too.
  const std::string message =
      "LUMAPLOT_ADAPTER: unknown adapter \"tandy\" (use ega, vga, cga or hercules)\n";
  for (bool detectOnly : {true, false}) {
    SCOPED_TRACE(detectOnly ? "DetectGraph" : "InitGraph");
    // The bad setting ends the process, so each way in gets a child of its own and the test
    // program lives on to try the second.
    const auto result = testing::RunInChild([detectOnly] {
      // Gives the child a start without an open device, whatever ran before it.
      CloseGraph();
      ::setenv("LUMAPLOT_ADAPTER", "Tandy", 1);
      int driver = Detect, mode = 0;
      if (detectOnly) {
        DetectGraph(driver, mode);
      } else {
        InitGraph(driver, mode, "");
      }
    });
    // An exit status means something only for a normal exit, so this is settled first.
    ASSERT_TRUE(result.Exited);
    EXPECT_EQ(result.ExitStatus, BadSettingStatus);
    EXPECT_EQ(result.Stderr, message);
  }
}

TEST(GraphModeTest, DriverPathMustNameADirectoryWhateverItsLetterCase) {
  ::setenv("LUMAPLOT_ADAPTER", "ega", 1);
  // mkdtemp replaces the six X's in place, hence a writable string; base then keeps the finished
  // name.
  std::string pattern = ::testing::TempDir() + "lumaplot_bgi_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string base = pattern;
  // A failed ASSERT returns from the test at once, and the destructor still runs then. The
  // error_code form of remove_all reports failure without throwing a filesystem error out of the
  // destructor.
  struct RemovedAtEnd {  // however the test ends
    std::string Dir;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(Dir, ignored);
    }
  } removed{base};
  // The directory is made in lower case. On a file system that tells case apart, the upper-case
  // spelling below names nothing literally and has to be matched without regard to case.
  ASSERT_EQ(::mkdir((base + "/drivers").c_str(), 0700), 0);
  const std::string file = base + "/file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  EXPECT_EQ(Open(base + "/drivers"), GrOk);
  // The library upper-cases the path before it tries it.
  EXPECT_EQ(Open(base + "/DRIVERS"), GrOk);
  EXPECT_EQ(Open(base + "/Drivers/"), GrOk);

  const std::string missing = base + "/no_such";
  EXPECT_EQ(Open(missing), GrFileNotFound);
  std::string shown = missing;
  // toupper is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // GraphErrorMsg is given only the code, so the path comes from what the failed InitGraph
  // remembered. After the next failures the same code yields the newer path, so the message must
  // be read before another start.
  EXPECT_EQ(GraphErrorMsg(GrFileNotFound), "Device driver file not found (" + shown + ")");
  EXPECT_EQ(Open(file), GrFileNotFound);  // a file is not a directory
  EXPECT_EQ(Open("/no/such"), GrFileNotFound);
  EXPECT_EQ(GraphErrorMsg(GrFileNotFound), "Device driver file not found (/NO/SUCH)");
  EXPECT_EQ(Open(""), GrOk);  // the current directory
}

TEST(GraphModeTest, FailedInitLeavesAnOpenDeviceAsItWas) {
  OpenTestScreen("ega");
  // The pixel is a marker: a successful InitGraph clears the screen, so finding 9 here afterwards
  // shows that the failed one did not restart the device.
  PutPixel(1, 1, 9);
  EXPECT_EQ(Open("/no/such"), GrFileNotFound);
  EXPECT_TRUE(GraphOpen());
  EXPECT_EQ(GetPixel(1, 1), 9);
}

TEST(GraphModeTest, GraphResultIsResetWhenRead) {
  OpenTestScreen("ega");
  SetViewPort(10, 10, 5, 5, ClipOn);  // corners the wrong way round: refused
  EXPECT_EQ(GraphResult(), GrError);
  EXPECT_EQ(GraphResult(), GrOk);
  SetViewPort(0, 0, 640, 10, ClipOn);  // beyond the screen
  EXPECT_EQ(GraphResult(), GrError);
  // Fills with the default colour 15, cut to the viewport. The far corner is painted only if both
  // refused viewports left the full screen in force.
  Bar(0, 0, 1000, 1000);
  EXPECT_EQ(GetPixel(639, 349), 15);  // the viewport stayed the whole screen
}

TEST(GraphModeTest, EveryResultCodeHasItsOwnMessage) {
  std::set<std::string> messages;
  // The codes skip -16 and -17. The set drops duplicates, so its size equals the number of codes
  // only when no two messages agree.
  const int codes[] = {0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -18};
  for (int code : codes) {
    const std::string m = GraphErrorMsg(code);
    EXPECT_FALSE(m.empty()) << code;
    messages.insert(m);
  }
  EXPECT_EQ(messages.size(), std::size(codes));
  EXPECT_EQ(GraphErrorMsg(0), "No error");
  EXPECT_NE(GraphErrorMsg(-99).find("-99"), std::string::npos);
}

TEST(GraphModeTest, InitGraphResetsTheStateAndClearsTheScreen) {
  OpenTestScreen("ega");
  // Each setting from here to the bar departs from its default, so the checks after the second
  // start cannot pass on values that were never changed.
  SetColor(3);
  SetBkColor(2);
  SetLineStyle(DashedLn, 0, ThickWidth);
  SetFillStyle(HatchFill, 4);
  SetTextJustify(RightText, BottomText);
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetViewPort(10, 10, 20, 20, ClipOn);
  MoveTo(5, 5);
  Bar(0, 0, 5, 5);
  OpenTestScreen("ega");
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(TextHeight("A"), 8);
  // ASSERT stops at the first wrong pixel; EXPECT could report up to 640 * 350 = 224000 of them.
  for (std::uint8_t p : Screen().Pixels) ASSERT_EQ(p, 0);
  // Leftover state would show here: a dashed style leaves gaps in row 0, a thick one also paints
  // row 1, and the old viewport shifts the line to (10, 10).
  Line(0, 0, 20, 0);  // solid, one pixel wide
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(GetPixel(x, 0), 15);
  EXPECT_EQ(GetPixel(0, 1), 0);
  Bar(600, 300, 639, 349);  // solid fill in the last colour, viewport = screen
  EXPECT_EQ(GetPixel(639, 349), 15);
  EXPECT_EQ(GetPixel(620, 320), 15);
  // Under the old right and bottom justification the 8 x 8 cell would cover 92 to 99 both ways,
  // leaving the pixels tested below empty.
  OutTextXY(100, 100, "I");  // left / top
  bool any = false;
  for (int x = 100; x < 108; ++x) any = any || GetPixel(x, 100) || GetPixel(x, 101);
  EXPECT_TRUE(any);
}

TEST(GraphModeTest, CloseGraphAndRestoreCrtModeLeaveGraphicsMode) {
  OpenTestScreen("ega");
  CloseGraph();
  EXPECT_FALSE(GraphOpen());
  CloseGraph();  // twice is harmless
  // Opened again so that RestoreCrtMode has a device to leave; after CloseGraph alone the last
  // check would already hold.
  OpenTestScreen("vga");
  RestoreCrtMode();
  EXPECT_FALSE(GraphOpen());
}

struct RgbCase {
  std::uint8_t Value;
  Rgb Expected;
};

class EgaColorTest : public ::testing::TestWithParam<RgbCase> {};

// Bits 0 to 2 add 0xAA to blue, green and red, and bits 3 to 5 add 0x55 to the same three. So 20 =
// 16 + 4 gives red 0xAA and green 0x55, and 0x24 = 32 + 4 gives red 0xAA + 0x55 = 0xFF.
TEST_P(EgaColorTest, RgbBitsAreTwoThirdsAndOneThirdOfEachPrimary) {
  EXPECT_EQ(EgaColorToRgb(GetParam().Value), GetParam().Expected) << int(GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, EgaColorTest,
    ::testing::Values(RgbCase{0, {0, 0, 0}}, RgbCase{1, {0, 0, 0xAA}}, RgbCase{2, {0, 0xAA, 0}},
                      RgbCase{4, {0xAA, 0, 0}}, RgbCase{7, {0xAA, 0xAA, 0xAA}},
                      RgbCase{20, {0xAA, 0x55, 0}}, RgbCase{8, {0, 0, 0x55}},
                      RgbCase{0x24, {0xFF, 0, 0}}, RgbCase{56, {0x55, 0x55, 0x55}},
                      RgbCase{62, {0xFF, 0xFF, 0x55}}, RgbCase{63, {0xFF, 0xFF, 0xFF}}),
    testing::NamedBy([](const RgbCase& c) { return "Value" + std::to_string(c.Value); }));

TEST(PaletteTest, SixteenColourAdaptersStartWithTheStandardPaletteAndTakeANewOne) {
  OpenTestScreen("ega");
  // Index and colour value differ from 6 on: index 6 holds 20, which is brown, and indexes 8 to 15
  // hold 56 to 63.
  const PaletteValues standard = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(Screen().Palette, standard);
  EXPECT_EQ(IndexToRgb(Screen(), 6), (Rgb{0xAA, 0x55, 0}));
  PaletteValues mine = standard;
  mine[1] = 36;  // bright red
  mine[15] = 0;
  SetAllPalette(mine);
  EXPECT_EQ(Screen().Palette, mine);
  EXPECT_EQ(IndexToRgb(Screen(), 1), (Rgb{0xFF, 0, 0}));
  EXPECT_EQ(IndexToRgb(Screen(), 15), (Rgb{0, 0, 0}));
  OpenTestScreen("vga");  // a new start has the standard palette again
  EXPECT_EQ(Screen().Palette, standard);
}

TEST(PaletteTest, TwoColourAdaptersIgnoreThePaletteAndShowBlackAndWhite) {
  OpenTestScreen("hercules");
  const PaletteValues before = Screen().Palette;
  PaletteValues mine{};
  // Value 4 would turn both colours into red 0xAA if the palette were taken, so black and white
  // below show that it was not.
  mine.fill(4);
  SetAllPalette(mine);
  EXPECT_EQ(Screen().Palette, before);
  EXPECT_EQ(IndexToRgb(Screen(), 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(IndexToRgb(Screen(), 1), (Rgb{0xFF, 0xFF, 0xFF}));
  SetColor(15);  // the colour is taken within the adapter's two
  EXPECT_EQ(GetColor(), 1);
}

}  // namespace
}  // namespace lumaplot
