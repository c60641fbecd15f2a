// Graphics start-up on every emulated adapter, the driver-directory prompt
// and leaving graphics mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/utils.h"
#include "plot/plot_test_support.h"
#include "support/case_names.h"

namespace lumaplot {
namespace {

using testing::RunEnding;

// The geometry figures depend on each other. PlotBottomRow is MaxY less StatusRows, and Lines is
// PlotBottomRow / 8 rounded up: for cga 199 - 9 = 190, and 190 / 8 = 23.75 gives 24. A new adapter
// row should be worked out the same way.
struct AdapterCase {
  const char* Name;
  int Driver;
  int MaxX, MaxY;
  int StatusRows;
  int PlotBottomRow;
  int Lines;
  bool TwoColours;
};
inline void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.Name; }

class InitGraphModeTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(InitGraphModeTest, SetsTheGeometryAndSchemeOfTheAdapter) {
  const auto& a = GetParam();
  // The adapter is picked from the environment during start-up, so this has to come before
  // InitGraphMode. Name is therefore also the value of the variable, not just a label.
  setenv("LUMAPLOT_ADAPTER", a.Name, 1);
  EgaPalette[1] = 0x01;  // read at start-up, not fixed when the library was built
  const auto freeBefore = LargestFreeBlock();
  InitGraphMode();
  ASSERT_TRUE(GraphicsActive);
  EXPECT_EQ(GraphDriver, a.Driver);
  EXPECT_EQ(GetMaxX(), a.MaxX);
  EXPECT_EQ(GetMaxY(), a.MaxY);
  EXPECT_EQ(CharWidth, 8);
  EXPECT_EQ(CharHeight, 8);
  EXPECT_EQ(StatusHeight, a.StatusRows);
  EXPECT_EQ(PlotBottom, a.PlotBottomRow);
  EXPECT_EQ(WinLeft, 0);
  EXPECT_EQ(WinTop, 0);
  EXPECT_EQ(WinRight, a.MaxX);
  EXPECT_EQ(WinBottom, a.PlotBottomRow);
  EXPECT_EQ(TextLines, a.Lines);
  // Fatal to the test on failure, because the last record is read through this pointer two lines
  // on.
  ASSERT_NE(TextBuffer, nullptr);
  // Each text line costs 81 bytes, so ega takes 43 * 81 = 3483. Measuring by the largest free
  // block works only while the buffer is cut from that block.
  EXPECT_EQ(freeBefore - LargestFreeBlock(), static_cast<std::uint32_t>(a.Lines) * 81);
  EXPECT_EQ(TextBuffer[a.Lines - 1].Length, 0);
  EXPECT_EQ(AxisColor, GetMaxColor());
  EXPECT_EQ(EditTextColor, 14);
  if (a.TwoColours) {
    EXPECT_EQ(GetMaxColor(), 1);
    // With two colours, both hex digits of every attribute must stay within 0 and 1; the pairs are
    // 0x01 and its reverse 0x10.
    EXPECT_EQ(HiliteAttr, 0x01);
    EXPECT_EQ(MenuAttr, 0x10);
    EXPECT_EQ(MessageAttr, 0x01);
    EXPECT_EQ(TitleAttr, 0x10);
    EXPECT_EQ(ErrorAttr, 0x10);
  } else {
    // Compares the whole palette, including entry 1 as changed before start-up.
    EXPECT_EQ(Screen().Palette, EgaPalette);
    EXPECT_EQ(HiliteAttr, 0x60);
    EXPECT_EQ(MenuAttr, 0x9E);
    EXPECT_EQ(MessageAttr, 0x0C);
    EXPECT_EQ(TitleAttr, 0x91);
    EXPECT_EQ(ErrorAttr, 0xC0);
  }
  CloseGraphMode();
  EXPECT_FALSE(GraphicsActive);
  // The largest block is back at its old size, so the buffer was released and left no gap behind.
  EXPECT_EQ(LargestFreeBlock(), freeBefore);
}

INSTANTIATE_TEST_SUITE_P(Adapters, InitGraphModeTest,
                         ::testing::Values(AdapterCase{"ega", EGA, 639, 349, 12, 337, 43, false},
                                           AdapterCase{"vga", VGA, 639, 479, 12, 467, 59, false},
                                           AdapterCase{"cga", CGA, 639, 199, 9, 190, 24, true},
                                           AdapterCase{"hercules", HercMono, 719, 347, 9, 338, 43,
                                                       true}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

// Start-up would otherwise give the highest colour and 14, as the adapter cases check, so 4 and 2
// show that it leaves values set beforehand alone.
TEST(InitGraphMode, KeepsSettingsTheHostChose) {
  AxisColor = 4;
  EditTextColor = 2;
  InitGraphMode();
  EXPECT_EQ(AxisColor, 4);
  EXPECT_EQ(EditTextColor, 2);
  CloseGraphMode();
}

// A repeated start would show up in three ways: a new buffer address, less free heap, or WinLeft
// set back to 0.
TEST(InitGraphMode, DoesNothingWhileGraphicsIsOn) {
  InitGraphMode();
  TextRecord* buffer = TextBuffer;
  const auto freeNow = LargestFreeBlock();
  WinLeft = 100;  // a sub-plot cell chosen by the host stays chosen
  InitGraphMode();
  EXPECT_EQ(TextBuffer, buffer);
  EXPECT_EQ(LargestFreeBlock(), freeNow);
  EXPECT_EQ(WinLeft, 100);
  CloseGraphMode();
}

// Closing must reset the pointer and the open state, or the second start would be taken for a
// repeated one and do nothing. The last check covers the memory of both rounds.
TEST(InitGraphMode, StartsAgainAfterCloseGraphMode) {
  const auto freeBefore = LargestFreeBlock();
  InitGraphMode();
  CloseGraphMode();
  EXPECT_FALSE(GraphOpen());
  EXPECT_EQ(TextBuffer, nullptr);
  InitGraphMode();
  EXPECT_TRUE(GraphicsActive);
  EXPECT_TRUE(GraphOpen());
  EXPECT_NE(TextBuffer, nullptr);
  CloseGraphMode();
  EXPECT_EQ(LargestFreeBlock(), freeBefore);
}

constexpr char Prompt[] = "Enter full path to BGI driver ([Ctrl]+[Break] - abort):\n";

// One failed attempt prints this pair of lines. The path has to be passed in upper case, as the
// program reports it.
std::string NotFound(const std::string& path) {
  return "Graphics error :Device driver file not found (" + path + ")\n" + Prompt;
}

// The second argument is the typed input. The preset path and the first line fail, giving two
// NotFound blocks; the second line without its blanks is /tmp, which must exist on the test
// machine. DriverPath itself keeps the line as typed, blanks included.
TEST(InitGraphModeDriverPath, AsksOnTheTextScreenUntilADirectoryExists) {
  const auto result = RunEnding(
      [] {
        DriverPath = "/no/such/driver/dir";
        InitGraphMode();
        std::printf("active %d, path [%s]\n", GraphicsActive, DriverPath.c_str());
        CloseGraphMode();
      },
      "/Still/Missing\n  /t mp \n");
  EXPECT_TRUE(result.ReturnedNormally) << result.Stdout << result.Stderr;
  // The path tried is upper-cased; the line typed loses its blanks.
  EXPECT_EQ(result.Stdout, NotFound("/NO/SUCH/DRIVER/DIR") + NotFound("/STILL/MISSING") +
                               "active 1, path [  /t mp ]\n");
}

// Only the preset path is reported as missing, so the empty line is accepted at the first prompt
// without another round.
TEST(InitGraphModeDriverPath, AnEmptyLineMeansTheCurrentDirectory) {
  const auto result = RunEnding(
      [] {
        DriverPath = "/no/such/driver/dir";
        InitGraphMode();
        std::printf("active %d\n", GraphicsActive);
      },
      "\n");
  EXPECT_TRUE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, NotFound("/NO/SUCH/DRIVER/DIR") + "active 1\n");
}

// The input holds a single line, so the second prompt meets the end of input. Start-up must then
// stop instead of asking for ever.
TEST(InitGraphModeDriverPath, EndOfInputBreaksOffWithStatus0) {
  const auto result = RunEnding(
      [] {
        DriverPath = "/no/such/driver/dir";
        InitGraphMode();
      },
      "/still/missing\n");
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, NotFound("/NO/SUCH/DRIVER/DIR") + NotFound("/STILL/MISSING") +
                               "End of input: graphics start-up aborted.\n");
}

TEST(InitGraphModeErrors, NoRoomForTheTextBufferIsFatal31InTheStatusLine) {
  const auto result = RunEnding([] {
    // One byte less than 43 lines need (3483), so the allocation fails on an adapter with that
    // many lines.
    SetHeapLimit(43 * 81 - 1);
    UseKeyScript("Enter");
    // Registered before the start because InitGraphMode does not return here. It prints the state
    // during exit, and the two zeros show that graphics was already shut down by then.
    std::atexit([] { std::printf("active %d, open %d\n", GraphicsActive, GraphOpen()); });
    InitGraphMode();
  });
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  // Graphics mode was on: the line went to the status line, not to the text screen.
  EXPECT_EQ(result.Stdout, "active 0, open 0\n");
}

// Unlike a missing driver file, this error does not lead to a prompt. Graphics never came on, so
// the message goes to standard output, here 66 characters padded to 79.
TEST(InitGraphModeErrors, AnyOtherGraphicsErrorIsFatalCode2) {
  const auto result = RunEnding([] {
    // A window is required and none can be opened.
    setenv("LUMAPLOT_DISPLAY", "window", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Naming the x11 driver keeps SDL from falling back to another one that could start without a
    // display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    UseKeyScript("Enter");
    InitGraphMode();
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(
      result.Stdout,
      PadRight("* Fatal error * 2 * InitGraphMode * Graphics hardware not detected", 79) + "\n");
}

}  // namespace
}  // namespace lumaplot
