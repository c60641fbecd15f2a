// Helpers of the spline and function-window tests: the point store as plain
// vectors, and the screen a fatal report leaves, for comparing a report made
// deep inside a routine with the same report made directly.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/spline/spline_plot.h"
#include "plot/plot_test_support.h"

namespace lumaplot::testing {

// Points 1..SplineCounts[curve] of one array of the store.
inline std::vector<Real> StoredPoints(const SplinePointTable& table, int curve) {
  const Real* p = table[static_cast<std::size_t>(curve)];
  return std::vector<Real>(p, p + SplineCounts[static_cast<std::size_t>(curve)]);
}

// The set-up PlotSpline does before MakeSplines, without graphics or limits.
inline void BuildSplines(const HostColumns& x, const HostColumns& y) {
  StatusLineOn = false;
  InstallHostHooks();
  SplineYCols = SplineXCols = HostColumnCount(&y);
  PlotX = &x;
  PlotY = &y;
  MakeSplines();
}

struct EndedScreen {
  bool Exited = false;
  int ExitStatus = -1;
  std::string Png;     // the snapshot taken at the last wait for a key
  std::string Output;  // the child's standard output and error, for messages
};

// Runs body in a child that answers the first wait with Enter and writes a
// snapshot at every wait; gives back the last snapshot. For a fatal report
// that is the screen with the error line, just before the program ends.
inline EndedScreen ScreenAtEnd(const std::function<void()>& body) {
  char pattern[] = "/tmp/lumaplot-ended-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const auto result = RunEnding([&] {
    setenv("LUMAPLOT_SNAPSHOTS", dir.c_str(), 1);
    UseKeyScript("Enter");
    body();
  });
  EndedScreen ended;
  ended.Exited = result.Exited;
  ended.ExitStatus = result.ExitStatus;
  ended.Output = result.Stdout + result.Stderr;
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) shots.push_back(entry.path());
  std::sort(shots.begin(), shots.end());
  if (!shots.empty()) {
    std::ifstream in(shots.back(), std::ios::binary);
    ended.Png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(dir);
  return ended;
}

// body must end the program with status 0 on exactly the screen that
// reference leaves: the same preparation followed by the expected NewError.
inline void ExpectSameEnding(const std::function<void()>& body,
                             const std::function<void()>& reference) {
  const EndedScreen actual = ScreenAtEnd(body);
  const EndedScreen expected = ScreenAtEnd(reference);
  ASSERT_TRUE(expected.Exited && expected.ExitStatus == 0 && !expected.Png.empty())
      << expected.Output;
  EXPECT_TRUE(actual.Exited) << actual.Output;
  EXPECT_EQ(actual.ExitStatus, 0) << actual.Output;
  EXPECT_FALSE(actual.Png.empty()) << "no wait for a key: " << actual.Output;
  EXPECT_TRUE(actual.Png == expected.Png) << "the screen at the end differs from the reference";
}

}  // namespace lumaplot::testing
