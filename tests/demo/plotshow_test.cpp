// End-to-end runs of the plotshow program: headless with key scripts, a
// working directory of its own per run, its snapshots read back as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <sstream>

#include "demo/demo_test_support.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "support/x_display.h"

namespace lumaplot::testing {
namespace {

// Joins key script pieces, one piece per step of a scripted run.
std::string Script(std::initializer_list<const char*> pieces) {
  std::string s;
  for (const char* p : pieces) s += std::string(p) + " ";
  return s;
}

// Pixels of the rectangle that are not black.
int Drawn(const RgbPicture& p, int x1, int y1, int x2, int y2) {
  return (x2 - x1 + 1) * (y2 - y1 + 1) - CountColor(p, x1, y1, x2, y2, Rgb{0, 0, 0});
}

::testing::AssertionResult SameRows(const RgbPicture& a, const RgbPicture& b, int y1, int y2) {
  if (a.Empty() || b.Empty()) return ::testing::AssertionFailure() << "a picture is missing";
  if (a.Width != b.Width) return ::testing::AssertionFailure() << "widths differ";
  int differ = 0, firstX = -1, firstY = -1;
  for (int y = y1; y <= y2; ++y) {
    for (int x = 0; x < a.Width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      if (differ++ == 0) firstX = x, firstY = y;
    }
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differ << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
}

// [SECTION] Start-up

TEST(Plotshow, WithoutDemoeTxtTheFatalLineWaitsForAKeyBeforeGraphics) {
  TourOptions options;
  options.WithDemoFile = false;
  options.Keys = "Enter";
  const TourRun run = RunPlotshow("nofile", options);
  ASSERT_TRUE(run.Result.Exited) << run.Describe();
  EXPECT_EQ(run.Result.ExitStatus, 0) << run.Describe();
  EXPECT_NE(run.Result.Stdout.find("* Fatal error * 8 * Plotshow * File Demoe.txt not found"),
            std::string::npos)
      << run.Describe();
  EXPECT_EQ(run.SnapshotCount(), 0);  // graphics mode never started

  // It does wait: with no key to give, the run ends as a used-up script.
  options.Keys = "";
  const TourRun waiting = RunPlotshow("nofile-wait", options);
  EXPECT_EQ(waiting.Result.ExitStatus, 3) << waiting.Describe();
  EXPECT_NE(waiting.Result.Stdout.find("File Demoe.txt not found"), std::string::npos);
}

TEST(Plotshow, MissingDriverDirectoryIsAskedForOnTheTextScreen) {
  TourOptions options;
  options.Environment = {"LUMAPLOT_DRIVER_PATH=/no/such/dir"};
  options.Input = "\n";  // an empty answer: the current directory
  const TourRun run = RunPlotshow("driverpath", options);
  EXPECT_EQ(run.Result.ExitStatus, 0) << run.Describe();
  EXPECT_NE(run.Result.Stdout.find("Graphics error :Device driver file not found (/NO/SUCH/DIR)\n"
                                   "Enter full path to BGI driver ([Ctrl]+[Break] - abort):\n"),
            std::string::npos)
      << run.Describe();
  EXPECT_EQ(run.SnapshotCount(), TourWaits);

  // A directory that exists, written in other letter case, is used at once.
  options.Environment = {"LUMAPLOT_DRIVER_PATH=" + run.Directory.string() + "/SNAPSHOTS"};
  options.Input = "";
  const TourRun direct = RunPlotshow("driverpath-ok", options);
  EXPECT_EQ(direct.Result.ExitStatus, 0) << direct.Describe();
  EXPECT_EQ(direct.Result.Stdout.find("Graphics error"), std::string::npos) << direct.Describe();
}

TEST(Plotshow, OnVgaTheEgaWarningIsShownOnceAndTheDemoGoesOn) {
  TourOptions options;
  options.Environment = {"LUMAPLOT_ADAPTER=vga"};
  const TourRun run = RunPlotshow("vga", options);
  EXPECT_EQ(run.Result.ExitStatus, 0) << run.Describe();
  EXPECT_EQ(run.SnapshotCount(), TourWaits + 1);

  // The first wait shows exactly the warning line on an otherwise empty screen.
  ::setenv("LUMAPLOT_ADAPTER", "vga", 1);
  InitGraphMode();
  StatusMessage(1, "Attention : Demo is tested in EGA mode only", ErrorAttr);
  RgbPicture expected;
  expected.Width = GetMaxX() + 1;
  expected.Height = GetMaxY() + 1;
  expected.Rgb = ScreenRgb();
  const RgbPicture first = ReadPicture(run.Snapshot(1));
  ASSERT_EQ(first.Height, 480);
  EXPECT_TRUE(SameRows(first, expected, 0, 479));
  // Then the first box, on the cleared screen with the line gone.
  const RgbPicture box = ReadPicture(run.Snapshot(2));
  EXPECT_EQ(box.At(320, 240), EgaRgb(MenuAttr / 16));
  EXPECT_EQ(Drawn(box, 0, PlotBottom + 1, 639, 479), 0);
}

// A setting that cannot be used ends the run with a message naming the setting
// and the value, and status 3, before anything is drawn. (A name without "="
// removes a setting the run would otherwise get.)
TEST(Plotshow, ASettingThatCannotBeUsedEndsTheRunNamingIt) {
  const fs::path directory = FreshDirectory("unreadable-keys");
  struct BadRun {
    std::vector<std::string> Environment;
    std::string Message;
  };
  const BadRun runs[] = {
      {{"LUMAPLOT_ADAPTER=svga"},
       "LUMAPLOT_ADAPTER: unknown adapter \"svga\" (use ega, vga, cga or hercules)"},
      {{"LUMAPLOT_DISPLAY=sideways"},
       "LUMAPLOT_DISPLAY: unknown display \"sideways\" (use auto, window or headless)"},
      {{"LUMAPLOT_SEED=12a"}, "LUMAPLOT_SEED: bad seed \"12a\" (a whole number 0..4294967295)"},
      {{"LUMAPLOT_KEYS=Enter Fo"}, "bad key script token: Fo (use a key name: "},
      {{"LUMAPLOT_KEYS", "LUMAPLOT_KEYS_FILE=" + directory.string()},
       "LUMAPLOT_KEYS_FILE: cannot read the key script \"" + directory.string() +
           "\": Is a directory"},
  };
  for (const BadRun& bad : runs) {
    SCOPED_TRACE(bad.Environment.back());
    TourOptions options;
    options.Environment = bad.Environment;
    const TourRun run = RunPlotshow("bad-setting", options);
    ASSERT_TRUE(run.Result.Exited) << run.Describe();
    EXPECT_EQ(run.Result.ExitStatus, 3) << run.Describe();
    EXPECT_EQ(run.Result.Stderr.rfind(bad.Message, 0), 0u) << run.Describe();
    EXPECT_EQ(std::count(run.Result.Stderr.begin(), run.Result.Stderr.end(), '\n'), 1)
        << run.Describe();
    EXPECT_EQ(run.Result.Stdout, "");
    EXPECT_EQ(run.SnapshotCount(), 0);
  }
}

// [SECTION] The whole tour

TEST(Plotshow, AutoKeysRunTheTourToItsEndWithOneSnapshotPerWait) {
  const TourRun run = RunPlotshow("tour");
  ASSERT_TRUE(run.Result.Exited) << run.Describe();
  EXPECT_EQ(run.Result.ExitStatus, 0) << run.Describe();
  EXPECT_EQ(run.Result.Stderr, "");
  ASSERT_EQ(run.SnapshotCount(), TourWaits);

  // Reference screens, looked at by a person: the first box, the 2 x 2
  // sub-plots, the four-chart page, the spline page, the dynamic page. With
  // LUMAPLOT_UPDATE_REFERENCES=1 the run's snapshots replace them (look at
  // them before committing).
  const char* update = std::getenv("LUMAPLOT_UPDATE_REFERENCES");
  for (int k : {1, 15, 30, 33, 35}) {
    char name[32];
    std::snprintf(name, sizeof name, "tour_%04d.png", k);
    SCOPED_TRACE(name);
    if (update != nullptr && std::string(update) == "1") {
      fs::copy_file(run.Snapshot(k), fs::path(TestDataDirectory()) / name,
                    fs::copy_options::overwrite_existing);
      continue;
    }
    const RgbPicture expected = ReadPicture(fs::path(TestDataDirectory()) / name);
    ASSERT_FALSE(expected.Empty()) << "reference " << name << " is missing";
    const RgbPicture actual = ReadPicture(run.Snapshot(k));
    EXPECT_TRUE(SameRows(actual, expected, 0, expected.Height - 1))
        << "snapshot " << run.Snapshot(k) << " (kept in " << run.Directory << ")";
  }
}

TEST(Plotshow, TheSameSeedGivesTheSamePictures) {
  const TourRun a = RunPlotshow("seed-a");
  const TourRun b = RunPlotshow("seed-b");
  ASSERT_EQ(a.SnapshotCount(), TourWaits);
  ASSERT_EQ(b.SnapshotCount(), TourWaits);
  for (int k : {21, 25, 33}) {  // pie, histogram and splines draw random data
    EXPECT_EQ(ReadFileBytes(a.Snapshot(k)), ReadFileBytes(b.Snapshot(k))) << k;
  }
  TourOptions other;
  other.Environment = {"LUMAPLOT_SEED=2"};
  const TourRun c = RunPlotshow("seed-c", other);
  ASSERT_EQ(c.SnapshotCount(), TourWaits);
  for (int k : {21, 25, 33})
    EXPECT_NE(ReadFileBytes(a.Snapshot(k)), ReadFileBytes(c.Snapshot(k))) << k;
}

// [SECTION] The menus on the way

TEST(Plotshow, AltXThenYEndsTheTourEarly) {
  TourOptions options;
  options.Keys = Script({"Enter Enter",  // the first two boxes
                         "Alt-X N",      // on the first plot: No goes back to the menu
                         "Alt-X Y"});    // Yes ends the program
  const TourRun run = RunPlotshow("altx", options);
  EXPECT_EQ(run.Result.ExitStatus, 0) << run.Describe();
  EXPECT_EQ(run.Result.Stderr, "");
  EXPECT_EQ(run.SnapshotCount(), 6);
}

TEST(Plotshow, EditPrintSaveLoadAndPausingTheDynamicPage) {
  TourOptions options;
  options.Keys = Script({
      "Enter Enter",                // waits 1-2: the first two boxes
      "Right Enter",                // 3-4: Edit on the first plot
      "\"Note\" Esc",               // 5-9: type a note, leave the editor
      "4*Right Enter Enter",        // 10-15: SaveText as Text.txt
      "Enter Enter",                // 16-17: Quit, Continue
      "Enter",                      // 18: box 3
      "2*Right Enter Enter Enter",  // 19-23: Print, Single, Continue
      "Enter",                      // 24: box 17
      "3*Right Enter Enter",        // 25-29: SaveScreen as Plot.scr
      "4*Right Enter Enter",        // 30-35: LoadScreen Plot.scr
      "Enter",                      // 36: Continue
      "27*Enter",                   // 37-63: the pages up to the dynamic page's box
      "after:300 +Esc N",           // 64: paused, No goes on
      "after:300 +Esc Y",           // 65: paused again, Yes stops
      "Enter Enter Enter",          // 66-68: Continue, the last two boxes
  });
  const TourRun run = RunPlotshow("menus", options);
  ASSERT_EQ(run.Result.ExitStatus, 0) << run.Describe();
  EXPECT_EQ(run.Result.Stderr, "");
  ASSERT_EQ(run.SnapshotCount(), 68);

  // The note, typed in the top left text cells in colour 14.
  const Rgb noteColor = EgaRgb(14);
  EXPECT_EQ(CountColor(ReadPicture(run.Snapshot(3)), 0, 0, 31, 7, noteColor), 0);
  EXPECT_GT(CountColor(ReadPicture(run.Snapshot(9)), 0, 0, 31, 7, noteColor), 20);
  const std::string text = ReadFileBytes(run.Directory / "Text.txt");
  EXPECT_EQ(text.substr(0, 5), "\x04TEXT");

  // The printout of the grid page: 43 bands of 640 columns, single strike.
  const std::string printed = ReadFileBytes(run.Directory / "LPT1.prn");
  EXPECT_EQ(printed.size(), 3u + 43u * (5 + 640 + 2) + 2u);
  EXPECT_EQ(printed.substr(0, 8), std::string("\x1B\x33\x18\x1B\x2A\x06\x80\x02", 8));
  EXPECT_EQ(printed.substr(printed.size() - 4), std::string("\r\n\x1B\x32", 4));

  // The screen saved and loaded on the line-styles page: the picture above the
  // status line is the page's own again.
  const std::string image = ReadFileBytes(run.Directory / "Plot.scr");
  EXPECT_EQ(image.substr(0, 6), "\x05IMAGE");
  EXPECT_TRUE(
      SameRows(ReadPicture(run.Snapshot(36)), ReadPicture(run.Snapshot(25)), 0, PlotBottom));

  // The dynamic page: each pause asks in the status line; after No the walks
  // grow on, after Yes they stop short of the whole run.
  const RgbPicture paused1 = ReadPicture(run.Snapshot(64));
  const RgbPicture paused2 = ReadPicture(run.Snapshot(65));
  const RgbPicture stopped = ReadPicture(run.Snapshot(66));
  const RgbPicture whole = ReadPicture(fs::path(TestDataDirectory()) / "tour_0035.png");
  EXPECT_EQ(paused1.At(639, 349), EgaRgb(MenuAttr / 16));
  EXPECT_EQ(paused2.At(639, 349), EgaRgb(MenuAttr / 16));
  const int grown1 = Drawn(paused1, 0, 0, 639, PlotBottom);
  const int grown2 = Drawn(paused2, 0, 0, 639, PlotBottom);
  EXPECT_LT(grown1, grown2);
  EXPECT_TRUE(SameRows(paused2, stopped, 0, PlotBottom));
  EXPECT_LT(grown2, Drawn(whole, 0, 0, 639, PlotBottom));
}

// [SECTION] No window to be had

// SDL's start-up on a display it cannot reach leaves blocks of the system's
// D-Bus library; in a sanitizer build they are not plotshow's leaks.
std::string WithoutLeakCheck() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") +
         (options != nullptr && *options != '\0' ? std::string(options) + ":" : "") +
         "detect_leaks=0";
}

// A DISPLAY left from a closed session: the tour runs headless, with every
// snapshot, and says once why.
TEST(Plotshow, AStaleDisplayUnderAutoRunsHeadlessWithEverySnapshot) {
  const std::string stale = UnusedDisplay();
  TourOptions options;
  options.Environment = {"LUMAPLOT_DISPLAY=auto", "DISPLAY=" + stale,
                         "WAYLAND_DISPLAY=", WithoutLeakCheck()};
  const TourRun run = RunPlotshow("stale-display", options);
  EXPECT_EQ(run.Result.ExitStatus, 0) << run.Describe();
  EXPECT_EQ(run.SnapshotCount(), TourWaits);
  EXPECT_EQ(run.Result.Stderr,
            "LUMAPLOT_DISPLAY=auto: no window (SDL cannot start its video on "
            "DISPLAY " +
                stale + ": x11 not available): running headless\n");
}

// SDL2 that cannot be loaded (here a broken library found first): one line;
// auto goes on headless, a window asked for is the graphics error.
TEST(Plotshow, WithoutSdl2AutoRunsHeadlessAndAWindowIsAGraphicsError) {
  const fs::path libraries = FreshDirectory("no-sdl2-libraries");
  WriteFileBytes(libraries / "libSDL2-2.0.so.0", "");
  const std::string cannot = "SDL2 cannot be loaded: " + (libraries / "libSDL2-2.0.so.0").string();
  TourOptions options;
  options.Environment = {"LD_LIBRARY_PATH=" + libraries.string(), "DISPLAY=" + UnusedDisplay(),
                         "LUMAPLOT_DISPLAY=auto"};
  const TourRun headless = RunPlotshow("no-sdl2-auto", options);
  EXPECT_EQ(headless.Result.ExitStatus, 0) << headless.Describe();
  EXPECT_EQ(headless.SnapshotCount(), TourWaits);
  const std::string& said = headless.Result.Stderr;
  EXPECT_EQ(said.rfind("LUMAPLOT_DISPLAY=auto: no window (" + cannot, 0), 0u) << said;
  const std::string ending = "): running headless\n";
  EXPECT_TRUE(said.size() > ending.size() &&
              said.compare(said.size() - ending.size(), ending.size(), ending) == 0)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

  options.Environment.back() = "LUMAPLOT_DISPLAY=window";
  const TourRun window = RunPlotshow("no-sdl2-window", options);
  EXPECT_EQ(window.Result.ExitStatus, 0) << window.Describe();
  EXPECT_NE(window.Result.Stdout.find("* Fatal error * 2 * InitGraphMode * Graphics hardware not "
                                      "detected"),
            std::string::npos)
      << window.Describe();
  EXPECT_EQ(
      window.Result.Stderr.rfind("LUMAPLOT_DISPLAY=window: cannot open a window: " + cannot, 0), 0u)
      << window.Describe();
  EXPECT_EQ(std::count(window.Result.Stderr.begin(), window.Result.Stderr.end(), '\n'), 1);
}

}  // namespace
}  // namespace lumaplot::testing
