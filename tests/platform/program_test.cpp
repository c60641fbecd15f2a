// Ending the program, and the run-time settings read from the environment:
// their defaults, and the message that names a setting whose value is bad.
#include "lumaplot/platform/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/environment.h"
#include "support/case_names.h"
#include "support/child_process.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

class EndProgramStatus : public ::testing::TestWithParam<int> {};

TEST_P(EndProgramStatus, EndsWithItAndFlushesWhatWasWritten) {
  const int status = GetParam();
  const auto result = testing::RunInChild([status] {
    // A screen is opened first so that the ending is tried with the display in use, not just in a
    // bare process.
    testing::OpenTestScreen("ega");
    // Without a line end the text may still sit in the stdio buffer when EndProgram is called, so
    // it reaches the parent only if the ending flushes it.
    std::printf("stdio, no line end");
    std::cout << " | iostream";
    std::fputs("to stderr", stderr);
    EndProgram(status);
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, status);
  // The two parts must also come out in the order written, which holds as long as cout stays
  // synchronised with stdio.
  EXPECT_EQ(result.Stdout, "stdio, no line end | iostream");
  EXPECT_EQ(result.Stderr, "to stderr");
}

// A host whose C++ streams keep buffers of their own: what it wrote still
// comes out (the two buffers in no set order).
TEST(EndProgram, FlushesStreamsNotSyncedWithStdio) {
  const auto result = testing::RunInChild([] {
    std::ios_base::sync_with_stdio(false);
    testing::OpenTestScreen("ega");
    std::cerr << "to cerr";  // first: writing to cerr flushes cout
    std::printf("stdio");
    std::cout << "own buffer";
    EndProgram(0);
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_TRUE(result.Stdout == "stdioown buffer" || result.Stdout == "own bufferstdio")
      << result.Stdout;
  EXPECT_EQ(result.Stderr, "to cerr");
}

INSTANTIATE_TEST_SUITE_P(Statuses, EndProgramStatus, ::testing::Values(0, 3),
                         testing::NamedBy([](int status) {
                           // The parameter is a bare number, so a word in front makes the test
                           // names readable.
                           return "Status" + std::to_string(status);
                         }));

// [SECTION] Settings

TEST(Settings, Defaults) {
  // Each setting is removed first, so that values from the shell or from earlier tests cannot
  // stand in for the defaults.
  for (const char* name :
       {"LUMAPLOT_ADAPTER", "LUMAPLOT_DISPLAY", "LUMAPLOT_SCALE", "LUMAPLOT_PACE",
        "LUMAPLOT_SNAPSHOTS", "LUMAPLOT_KEYS", "LUMAPLOT_KEYS_FILE", "LUMAPLOT_PRINTER",
        "LUMAPLOT_SEED", "LUMAPLOT_DRIVER_PATH"}) {
    unsetenv(name);
  }
  EXPECT_EQ(AdapterSetting(), "ega");
  EXPECT_EQ(DisplaySetting(), DisplayChoice::Auto);
  // An absent scale has no number of its own: nullopt lets the caller tell "fit the screen" from a
  // scale that was asked for.
  EXPECT_EQ(ScaleSetting(), std::nullopt);
  EXPECT_EQ(PaceSetting(), DefaultPace);
  EXPECT_EQ(SnapshotsSetting(), "");
  EXPECT_EQ(KeysSetting(), std::nullopt);
  EXPECT_EQ(KeysFileSetting(), std::nullopt);
  EXPECT_EQ(PrinterSetting(), "LPT1.prn");
  EXPECT_EQ(SeedSetting(), std::nullopt);
  EXPECT_EQ(DriverPathSetting(), "");
  // Set but empty: the same defaults, except that empty keys are an empty script.
  setenv("LUMAPLOT_PRINTER", "", 1);
  setenv("LUMAPLOT_KEYS", "", 1);
  setenv("LUMAPLOT_PACE", "", 1);
  EXPECT_EQ(PrinterSetting(), "LPT1.prn");
  EXPECT_EQ(KeysSetting(), std::optional<std::string>(""));
  EXPECT_EQ(PaceSetting(), DefaultPace);
}

TEST(Settings, GoodValues) {
  // Capitals are accepted in both names, and the adapter comes back in lower case, so callers can
  // compare it with one spelling.
  setenv("LUMAPLOT_ADAPTER", "Hercules", 1);
  setenv("LUMAPLOT_DISPLAY", "WINDOW", 1);
  setenv("LUMAPLOT_SCALE", "1.5", 1);
  setenv("LUMAPLOT_PACE", "0", 1);
  // The largest seed, which would not fit in a signed 32-bit number.
  setenv("LUMAPLOT_SEED", "4294967295", 1);
  EXPECT_EQ(AdapterSetting(), "hercules");
  EXPECT_EQ(DisplaySetting(), DisplayChoice::Window);
  EXPECT_EQ(ScaleSetting(), 1.5);
  EXPECT_EQ(PaceSetting(), 0);
  EXPECT_EQ(SeedSetting(), 4294967295u);
}

// One format or several, in any case, between commas, bars or blanks; PNG
// alone when nothing is named.
TEST(Settings, SnapshotFormatsAreOneOrSeveral) {
  struct FormatCase {
    const char* Value;  // nullptr: unset
    bool Png, Svg, Pdf;
  };
  const FormatCase cases[] = {
      {nullptr, true, false, false},  {"", true, false, false},
      {" , ", true, false, false},    {"svg", false, true, false},
      {"PDF", false, false, true},    {"png,svg,pdf", true, true, true},
      {"pdf|png", true, false, true}, {" svg  pdf ", false, true, true},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.Value != nullptr ? c.Value : "(unset)");
    if (c.Value == nullptr) {
      unsetenv("LUMAPLOT_SNAPSHOTS_FORMAT");
    } else {
      setenv("LUMAPLOT_SNAPSHOTS_FORMAT", c.Value, 1);
    }
    const SnapshotFormats f = SnapshotFormatsSetting();
    EXPECT_EQ(f.Png, c.Png);
    EXPECT_EQ(f.Svg, c.Svg);
    EXPECT_EQ(f.Pdf, c.Pdf);
  }
  unsetenv("LUMAPLOT_SNAPSHOTS_FORMAT");
}

// Every numeric setting takes the ends of its documented range and refuses the
// nearest values outside them.
TEST(Settings, NumbersAtTheBoundsOfTheirRanges) {
  struct Bound {
    const char* Setting;
    const char* Value;
    // The readers return different types, so each is wrapped to give a double. That loses nothing
    // here: a double holds every 32-bit seed exactly.
    std::function<double()> Read;  // the value read; a refused one ends the child
    double Expected;               // NaN: refused
  };
  // NaN marks a refused value because no accepted setting can equal it. It does not equal itself
  // either, hence the isnan test below rather than a comparison.
  const double refused = std::nan("");
  // The fallback of -1 lies outside the range 0.25 to 16, so a scale reported as absent cannot
  // pass for an accepted bound.
  const auto scale = [] { return ScaleSetting().value_or(-1); };
  const auto pace = [] { return PaceSetting(); };
  const auto seed = [] { return static_cast<double>(SeedSetting().value_or(0)); };
  const Bound bounds[] = {
      {"LUMAPLOT_SCALE", "0.25", scale, 0.25},
      {"LUMAPLOT_SCALE", "16", scale, 16},
      {"LUMAPLOT_SCALE", "0.2499", scale, refused},
      {"LUMAPLOT_SCALE", "16.001", scale, refused},
      {"LUMAPLOT_PACE", "0", pace, 0},
      {"LUMAPLOT_PACE", "1000000", pace, 1e6},
      {"LUMAPLOT_PACE", "-0.001", pace, refused},
      {"LUMAPLOT_PACE", "1000000.5", pace, refused},
      {"LUMAPLOT_SEED", "0", seed, 0},
      {"LUMAPLOT_SEED", "4294967295", seed, 4294967295.0},
      {"LUMAPLOT_SEED", "-1", seed, refused},
      {"LUMAPLOT_SEED", "4294967296", seed, refused},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(std::string(b.Setting) + "=" + b.Value);
    // Each value gets a child of its own, as a refused one ends the process, and the variable set
    // there does not reach the next round.
    const auto result = testing::RunInChild([&] {
      setenv(b.Setting, b.Value, 1);
      // 17 significant digits are enough to bring a double back unchanged, so the parent can
      // compare the parsed number exactly.
      std::printf("%.17g", b.Read());
    });
    if (std::isnan(b.Expected)) {
      ASSERT_TRUE(result.Exited);
      EXPECT_EQ(result.ExitStatus, BadSettingStatus);
      // Searching backwards from position 0 can match only at the very start, so a result of 0
      // means that the message begins with the setting's name.
      EXPECT_EQ(result.Stderr.rfind(std::string(b.Setting) + ": bad ", 0), 0u) << result.Stderr;
      // The message must also quote the value as it was given, so that the user can find it: for
      // 16.001 it holds "16.001" in quotes.
      EXPECT_NE(result.Stderr.find(std::string("\"") + b.Value + "\""), std::string::npos)
          << result.Stderr;
    } else {
      EXPECT_TRUE(result.ReturnedNormally) << result.Stderr;
      EXPECT_EQ(std::stod(result.Stdout), b.Expected);
    }
  }
}

struct BadSettingCase {
  const char* Setting;
  const char* Value;
  // The value is thrown away, since a correct reader does not return from this call.
  std::function<void()> Read;
  // The whole of what the child writes to standard error, without the final line end that the
  // check adds.
  const char* Message;
};

class BadSettingValue : public ::testing::TestWithParam<BadSettingCase> {};

TEST_P(BadSettingValue, EndsTheRunWithAMessageNamingIt) {
  const BadSettingCase& c = GetParam();
  const auto result = testing::RunInChild([&] {
    setenv(c.Setting, c.Value, 1);
    c.Read();
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, BadSettingStatus);
  // An exact match, so that a second message or extra output would fail too.
  EXPECT_EQ(result.Stderr, std::string(c.Message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadSettingValue,
    ::testing::Values(
        BadSettingCase{
            "LUMAPLOT_ADAPTER", "svga", [] { AdapterSetting(); },
            "LUMAPLOT_ADAPTER: unknown adapter \"svga\" (use ega, vga, cga or hercules)"},
        BadSettingCase{"LUMAPLOT_SCALE", "2x", [] { ScaleSetting(); },
                       "LUMAPLOT_SCALE: bad scale \"2x\" (a number from 0.25 to 16, or empty to "
                       "fit the screen)"},
        BadSettingCase{"LUMAPLOT_SCALE", "0", [] { ScaleSetting(); },
                       "LUMAPLOT_SCALE: bad scale \"0\" (a number from 0.25 to 16, or empty to fit "
                       "the screen)"},
        BadSettingCase{"LUMAPLOT_PACE", "-5", [] { PaceSetting(); },
                       "LUMAPLOT_PACE: bad pace \"-5\" (keyboard polls per second, 0 to "
                       "1000000; 0 for unpaced)"},
        BadSettingCase{"LUMAPLOT_PACE", "nan", [] { PaceSetting(); },
                       "LUMAPLOT_PACE: bad pace \"nan\" (keyboard polls per second, 0 to "
                       "1000000; 0 for unpaced)"},
        BadSettingCase{"LUMAPLOT_SEED", "-1", [] { SeedSetting(); },
                       "LUMAPLOT_SEED: bad seed \"-1\" (a whole number 0..4294967295)"},
        BadSettingCase{"LUMAPLOT_SEED", "4294967296", [] { SeedSetting(); },
                       "LUMAPLOT_SEED: bad seed \"4294967296\" (a whole number 0..4294967295)"},
        BadSettingCase{"LUMAPLOT_SNAPSHOTS_FORMAT", "png,jpeg", [] { SnapshotFormatsSetting(); },
                       "LUMAPLOT_SNAPSHOTS_FORMAT: unknown picture format \"jpeg\" (use png, "
                       "svg or pdf, or several: png,svg)"}),
    testing::NamedBy([](const BadSettingCase& c) {
      return std::string(c.Setting) + " " + c.Value;
    }));

}  // namespace
}  // namespace lumaplot
