// The headless display: PNG snapshots at each wait (and only there), the
// picture in them, WriteScreenPng, and the choice of display.
#include "lumaplot/platform/display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/palette_png.h"
#include "platform/pty_run.h"
#include "support/case_names.h"
#include "support/child_process.h"
#include "support/framebuffer_compare.h"
#include "support/png_reader.h"
#include "support/x_display.h"

// The children that start SDL's video on a display it cannot reach leave
// blocks of the system's D-Bus library behind; in a sanitizer build they are
// not the library's leaks. Our own code keeps the leak check.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace lumaplot {
namespace {

namespace fs = std::filesystem;

using testing::ReadPng;

constexpr Rgb Blue{0, 0, 0xAA};          // colour 1 of the default palette
constexpr Rgb Red{0xAA, 0, 0};           // colour 4
constexpr Rgb Yellow{0xFF, 0xFF, 0x55};  // colour 14 (palette value 62)
constexpr Rgb White{0xFF, 0xFF, 0xFF};

// A 6 x 5 letter F in red on a blue block at (3, 2): no symmetry, odd size, so
// a flip, a shift or swapped channels shows.
const char* const LetterF = R"(
  444444
  411111
  444411
  411111
  411111)";

void DrawLetterF() {
  SetFillStyle(SolidFill, 1);
  Bar(1, 1, 10, 8);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const char c = LetterF[1 + y * 9 + 2 + x];
      if (c == '4') PutPixel(3 + x, 2 + y, 4);
    }
  }
  PutPixel(GetMaxX(), GetMaxY(), 14);  // the far corner: rows are not cut short
}

// Every pixel of the PNG against the framebuffer's colours.
::testing::AssertionResult PngShowsFramebuffer(const fs::path& png, const Framebuffer& fb) {
  RgbImage image;
  std::string error;
  if (!ReadPng(png.string(), image, &error)) return ::testing::AssertionFailure() << error;
  if (image.Width != fb.Width || image.Height != fb.Height) {
    return ::testing::AssertionFailure() << png << " is " << image.Width << " x " << image.Height;
  }
  for (int y = 0; y < fb.Height; ++y) {
    for (int x = 0; x < fb.Width; ++x) {
      const Rgb want = IndexToRgb(fb, fb.Pixels[static_cast<std::size_t>(y * fb.Width + x)]);
      if (!(image.At(x, y) == want)) {
        return ::testing::AssertionFailure()
               << png << " differs first at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class HeadlessDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumaplot_display_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    snapshots_ = dir_ / "nested" / "snapshots";  // made by the display
    setenv("LUMAPLOT_SNAPSHOTS", snapshots_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> SnapshotNames() const {
    std::vector<std::string> names;
    if (!fs::exists(snapshots_)) return names;
    for (const auto& e : fs::directory_iterator(snapshots_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_, snapshots_;
};

TEST_F(HeadlessDisplay, WritesOneSnapshotPerWaitShowingTheScreenThen) {
  UseKeyScript("a +x b");
  testing::OpenTestScreen("ega");
  EXPECT_EQ(CurrentDisplayKind(), DisplayKind::Headless);
  DrawLetterF();
  const Framebuffer first = testing::ScreenCopy();
  EXPECT_TRUE(testing::ScreenMatchesArt(3, 2, LetterF, "snapshot_letter_f"));

  EXPECT_FALSE(KeyPressed());  // polls write nothing
  EXPECT_TRUE(SnapshotNames().empty());
  EXPECT_EQ(ReadKey(), 'a');  // a wait: 0001
  PaletteValues palette = first.Palette;
  palette[4] = 63;  // the F turns white
  SetAllPalette(palette);
  EXPECT_EQ(ReadKey(), 'x');  // typed ahead: in the buffer, no wait
  const Framebuffer second = testing::ScreenCopy();
  EXPECT_EQ(ReadKey(), 'b');  // a wait: 0002

  ASSERT_EQ(SnapshotNames(), (std::vector<std::string>{"0001.png", "0002.png"}));
  EXPECT_TRUE(PngShowsFramebuffer(snapshots_ / "0001.png", first));
  EXPECT_TRUE(PngShowsFramebuffer(snapshots_ / "0002.png", second));

  // The colours themselves, against the EGA palette values.
  RgbImage one, two;
  ASSERT_TRUE(ReadPng((snapshots_ / "0001.png").string(), one));
  ASSERT_TRUE(ReadPng((snapshots_ / "0002.png").string(), two));
  EXPECT_EQ(one.At(3, 2), Red);
  EXPECT_EQ(one.At(4, 3), Blue);
  EXPECT_EQ(one.At(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(one.At(639, 349), Yellow);
  EXPECT_EQ(two.At(3, 2), White);
}

TEST_F(HeadlessDisplay, UsedUpScriptWritesThatWaitsSnapshotBeforeEnding) {
  const auto result = testing::RunInChild([] {
    UseKeyScript("a");
    testing::OpenTestScreen("vga");
    DrawLetterF();
    ReadKey();
    PutPixel(0, 0, 4);
    ReadKey();
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 3);
  EXPECT_EQ(result.Stderr, "key script used up\n");
  ASSERT_EQ(SnapshotNames(), (std::vector<std::string>{"0001.png", "0002.png"}));
  RgbImage last;
  ASSERT_TRUE(ReadPng((snapshots_ / "0002.png").string(), last));
  EXPECT_EQ(last.Width, 640);
  EXPECT_EQ(last.Height, 480);
  EXPECT_EQ(last.At(0, 0), Red);
}

TEST_F(HeadlessDisplay, NumberingGoesOnAcrossASecondInitGraph) {
  UseKeyScript("a b");
  testing::OpenTestScreen("ega");
  ReadKey();
  CloseGraph();
  testing::OpenTestScreen("cga");
  ReadKey();
  ASSERT_EQ(SnapshotNames(), (std::vector<std::string>{"0001.png", "0002.png"}));
  RgbImage cga;
  ASSERT_TRUE(ReadPng((snapshots_ / "0002.png").string(), cga));
  EXPECT_EQ(cga.Height, 200);
}

TEST_F(HeadlessDisplay, SnapshotDirectoryThatCannotBeMadeEndsTheRunNamingTheSetting) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "file") << "in the way";
  const std::string blocked = (dir_ / "file" / "snapshots").string();
  const auto result = testing::RunInChild([&] {
    setenv("LUMAPLOT_SNAPSHOTS", blocked.c_str(), 1);
    testing::OpenTestScreen("ega");
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 3);
  EXPECT_EQ(result.Stderr.rfind(
                "LUMAPLOT_SNAPSHOTS: cannot make the snapshot directory \"" + blocked + "\"", 0),
            0u)
      << result.Stderr;
}

TEST(WriteScreenPng, TwoColourAdaptersAreBlackAndWhite) {
  testing::OpenTestScreen("hercules");
  PutPixel(719, 347, 1);
  const std::string path =
      (fs::temp_directory_path() / ("lumaplot_herc_" + std::to_string(getpid()) + ".png")).string();
  std::string error;
  ASSERT_TRUE(WriteScreenPng(path, &error)) << error;
  RgbImage image;
  ASSERT_TRUE(ReadPng(path, image));
  fs::remove(path);
  EXPECT_EQ(image.Width, 720);
  EXPECT_EQ(image.Height, 348);
  EXPECT_EQ(image.At(719, 347), White);
  EXPECT_EQ(image.At(718, 347), (Rgb{0, 0, 0}));
}

TEST(WriteScreenPng, FailsWithAReason) {
  std::string error;
  const fs::path never =
      fs::temp_directory_path() / ("lumaplot_never_" + std::to_string(getpid()) + ".png");
  EXPECT_FALSE(WriteScreenPng(never.string(), &error));  // before graphics mode
  EXPECT_NE(error.find("no screen"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(never));
  testing::OpenTestScreen("ega");
  error.clear();
  EXPECT_FALSE(WriteScreenPng("/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

TEST(HeadlessPolls, AreNeverPaced) {
  setenv("LUMAPLOT_PACE", "1", 1);  // one poll a second, were it paced
  testing::OpenTestScreen("ega");
  UseKeyScript("");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) KeyPressed();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// [SECTION] Choosing the display

TEST(DisplayChoice, AutoWithoutAGraphicalSessionIsHeadless) {
  setenv("LUMAPLOT_DISPLAY", "auto", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(GraphInAWindow());
  testing::OpenTestScreen("ega");
  EXPECT_TRUE(DisplayIsOpen());
  EXPECT_EQ(CurrentDisplayKind(), DisplayKind::Headless);
  EXPECT_FALSE(GraphInAWindow());
  CloseGraph();
  EXPECT_FALSE(DisplayIsOpen());
}

// A window asked for where none can be seen: GraphResult -2 and one line
// saying why, whatever stands in the way.
struct NoWindowCase {
  const char* Name;
  std::vector<std::string> Environment;  // NAME=value; NAME= unsets
  std::string Why;                       // in the line, after "cannot open a window: "
};

// Tests are named by their case (the value itself would print as bytes).
void PrintTo(const NoWindowCase& c, std::ostream* out) { *out << c.Name; }

class RequiredWindow : public ::testing::TestWithParam<NoWindowCase> {};

void SetEnvironment(const std::vector<std::string>& environment) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  for (const std::string& e : environment) {
    const std::size_t eq = e.find('=');
    if (eq + 1 == e.size()) {
      unsetenv(e.substr(0, eq).c_str());
    } else {
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
  }
}

TEST_P(RequiredWindow, IsHardwareNotDetectedWithOneLineSayingWhy) {
  const NoWindowCase& c = GetParam();
  const auto result = testing::RunInChild([&] {
    setenv("LUMAPLOT_DISPLAY", "window", 1);
    SetEnvironment(c.Environment);
    setenv("LUMAPLOT_ADAPTER", "ega", 1);
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    std::printf("%d %d\n", GraphResult(), DisplayIsOpen() ? 1 : 0);
    std::exit(0);
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.Stdout, "-2 0\n");
  const std::string prefix = "LUMAPLOT_DISPLAY=window: cannot open a window: ";
  EXPECT_EQ(result.Stderr.rfind(prefix + c.Why, 0), 0u) << result.Stderr;
  EXPECT_EQ(std::count(result.Stderr.begin(), result.Stderr.end(), '\n'), 1) << result.Stderr;
}

const std::string Stale = testing::UnusedDisplay();

INSTANTIATE_TEST_SUITE_P(
    DisplayChoice, RequiredWindow,
    ::testing::Values(NoWindowCase{"NoDisplaySet", {}, "no display to open a window on"},
                      NoWindowCase{"X11ForcedWithoutADisplay",
                                   {"SDL_VIDEODRIVER=x11"},
                                   "SDL cannot start its video: x11 not available"},
                      NoWindowCase{
                          "AStaleDisplay",
                          {"DISPLAY=" + Stale},
                          "SDL cannot start its video on DISPLAY " + Stale + ": x11 not available"},
                      // SDL's invisible drivers open "windows" nobody can see.
                      NoWindowCase{"OffscreenDriver",
                                   {"SDL_VIDEODRIVER=offscreen"},
                                   "SDL's \"offscreen\" video driver shows no window"},
                      NoWindowCase{"DummyDriverOnAStaleDisplay",
                                   {"DISPLAY=" + Stale, "SDL_VIDEODRIVER=dummy"},
                                   "SDL's \"dummy\" video driver shows no window"}),
    testing::NamedBy([](const NoWindowCase& c) { return c.Name; }));

// auto: no window that can be seen is headless (snapshots written, keys from
// the terminal), said once in a line.
TEST(DisplayChoice, AutoWithoutAVisibleWindowIsHeadlessSayingWhyOnce) {
  for (const char* driver : {"", "offscreen"}) {
    SCOPED_TRACE(driver);
    const auto result = testing::RunInChild([&] {
      setenv("LUMAPLOT_DISPLAY", "auto", 1);
      SetEnvironment({"DISPLAY=" + Stale, std::string("SDL_VIDEODRIVER=") + driver});
      for (int run = 0; run < 2; ++run) {  // a second InitGraph says nothing more
        testing::OpenTestScreen("ega");
        std::printf("%s ", CurrentDisplayKind() == DisplayKind::Headless ? "headless" : "window");
        CloseGraph();
      }
      std::exit(0);
    });
    ASSERT_TRUE(result.Exited);
    EXPECT_EQ(result.Stdout, "headless headless ");
    const std::string why =
        *driver == '\0' ? "SDL cannot start its video on DISPLAY " + Stale + ": x11 not available"
                        : "SDL's \"offscreen\" video driver shows no window";
    EXPECT_EQ(result.Stderr, "LUMAPLOT_DISPLAY=auto: no window (" + why + "): running headless\n");
  }
}

// A headless program maps nothing of SDL2 nor of what SDL2 brings with it: the
// probe lists the shared objects it had at start and any it loaded since.
TEST(DisplayChoice, AHeadlessRunMapsNoWindowLibrary) {
  const std::vector<std::vector<std::string>> runs = {
      {"LUMAPLOT_DISPLAY=headless", "DISPLAY=:0"},
      {"LUMAPLOT_DISPLAY=auto", "DISPLAY=", "WAYLAND_DISPLAY="}};
  for (const auto& env : runs) {
    SCOPED_TRACE(env[0]);
    std::vector<std::string> all = env;
    all.push_back("LUMAPLOT_KEYS=Enter");
    const auto result = testing::RunProgram(LUMAPLOT_DISPLAY_PROBE, {}, all, "", 30);
    ASSERT_EQ(result.ExitStatus, 0) << result.Stdout << result.Stderr;
    EXPECT_EQ(result.Stdout.rfind("display headless\nlinked ", 0), 0u) << result.Stdout;
    EXPECT_EQ(result.Stdout.find("\nloaded "), std::string::npos) << result.Stdout;
    for (const char* library : {"libSDL2", "libX11", "libxcb", "libwayland"}) {
      EXPECT_EQ(result.Stdout.find(library), std::string::npos) << library << "\n" << result.Stdout;
    }
    EXPECT_EQ(result.Stderr, "");
  }
}

// From a terminal without a window, the keys typed there are read, and the
// program says once where the keys go.
TEST(DisplayChoice, HeadlessFromATerminalSaysOnceThatKeysComeFromIt) {
  const testing::TerminalRun run = testing::RunOnTerminal(
      [] {
        setenv("LUMAPLOT_DISPLAY", "auto", 1);
        SetEnvironment({"DISPLAY=" + Stale});
        unsetenv("LUMAPLOT_KEYS");
        unsetenv("LUMAPLOT_KEYS_FILE");
        unsetenv("LUMAPLOT_SNAPSHOTS");
        ResetKeyboard();
        testing::OpenTestScreen("ega");
        std::printf("ready\n");
        std::fflush(stdout);
        const int first = ReadKey();
        const int second = ReadKey();
        std::printf("keys %d %d\n", first, second);
        std::exit(0);
      },
      "\r\r");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_NE(run.Output.find("keys 13 13"), std::string::npos) << run.Output;
  const std::string notice =
      "No window: the program runs headless and waits for keys typed on this terminal";
  const std::size_t at = run.Output.find(notice);
  EXPECT_NE(at, std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find(notice, at + 1), std::string::npos) << run.Output;
}

TEST(DisplayChoice, UnknownDisplayEndsTheRunNamingTheSetting) {
  const auto result = testing::RunInChild([] {
    setenv("LUMAPLOT_DISPLAY", "vr-headset", 1);
    testing::OpenTestScreen("ega");
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 3);
  EXPECT_EQ(result.Stderr,
            "LUMAPLOT_DISPLAY: unknown display \"vr-headset\" (use auto, window or headless)\n");
}

}  // namespace
}  // namespace lumaplot
