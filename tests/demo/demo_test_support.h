// Helpers of the demonstration's tests: a working directory of its own for
// each run of plotshow, the run itself, and its snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/plot/settings.h"
#include "plot/plot_test_support.h"  // ReadPngRgb
#include "support/child_process.h"

namespace lumaplot::testing {

namespace fs = std::filesystem;

// The seed of every reproducible run (and of the reference screens).
inline constexpr const char* TourSeed = "1";

// The waits of the whole tour with `auto` keys on EGA: 18 boxes and 19 plot
// menus (4 of them on the four-chart page, 2 on the spline page).
inline constexpr int TourWaits = 37;

inline std::string TestDataDirectory() {
  const char* env = std::getenv("LUMAPLOT_TEST_DATA");
  return env != nullptr && *env != '\0' ? env : LUMAPLOT_DEMO_TEST_DATA;
}

// The directories the runs of this process made; removed at the end when
// every test passed, kept for a look otherwise.
class RunDirectories : public ::testing::Environment {
 public:
  static std::vector<fs::path>& List() {
    static std::vector<fs::path> list;
    return list;
  }
  void TearDown() override {
    if (::testing::UnitTest::GetInstance()->Failed()) return;
    std::error_code ignored;
    for (const fs::path& dir : List()) fs::remove_all(dir, ignored);
  }
};
inline const bool RunDirectoriesRegistered [[maybe_unused]] =
    (::testing::AddGlobalTestEnvironment(new RunDirectories), true);

// A fresh empty directory under the system's temporary directory.
inline fs::path FreshDirectory(const std::string& name) {
  std::string pattern = (fs::temp_directory_path() / ("plotshow-" + name + "-XXXXXX")).string();
  const char* made = ::mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr) << "mkdtemp " << pattern;
  if (made == nullptr) return fs::path();
  RunDirectories::List().emplace_back(made);
  return fs::path(made);
}

inline std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// One run of plotshow in a directory of its own, headless, snapshots in
// <dir>/snapshots.
struct TourRun {
  fs::path Directory;
  ChildResult Result;

  fs::path Snapshots() const { return Directory / "snapshots"; }
  fs::path Snapshot(int k) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", k);
    return Snapshots() / name;
  }
  int SnapshotCount() const {
    if (!fs::exists(Snapshots())) return 0;
    return static_cast<int>(std::distance(fs::directory_iterator(Snapshots()), {}));
  }
  std::string Describe() const {
    return "exit " + std::to_string(Result.ExitStatus) + ", signal " +
           std::to_string(Result.Signal) + "\nstdout:\n" + Result.Stdout + "\nstderr:\n" +
           Result.Stderr;
  }
};

struct TourOptions {
  std::string Keys = "auto";
  bool WithDemoFile = true;
  std::string DemoFileText;              // used instead of demo/Demoe.txt when not empty
  std::vector<std::string> Environment;  // more NAME=value settings
  std::string Input;                     // standard input
};

inline TourRun RunPlotshow(const std::string& name, const TourOptions& options = {}) {
  TourRun run;
  run.Directory = FreshDirectory(name);
  fs::create_directory(run.Snapshots());
  if (options.WithDemoFile) {
    if (options.DemoFileText.empty()) {
      fs::copy_file(LUMAPLOT_DEMO_FILE, run.Directory / "Demoe.txt");
    } else {
      WriteFileBytes(run.Directory / "Demoe.txt", options.DemoFileText);
    }
  }
  std::vector<std::string> env = {"LUMAPLOT_DISPLAY=headless", "LUMAPLOT_KEYS=" + options.Keys,
                                  "LUMAPLOT_SNAPSHOTS=" + run.Snapshots().string(),
                                  std::string("LUMAPLOT_SEED=") + TourSeed};
  env.insert(env.end(), options.Environment.begin(), options.Environment.end());
  run.Result = RunProgram(LUMAPLOT_PLOTSHOW, {}, env, options.Input, 120, run.Directory.string());
  return run;
}

// A snapshot as RGB; empty when it cannot be read.
struct RgbPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;

  bool Empty() const { return Rgb.empty(); }
  lumaplot::Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * Width + x) * 3;
    return {Rgb[i], Rgb[i + 1], Rgb[i + 2]};
  }
};

inline RgbPicture ReadPicture(const fs::path& path) {
  RgbPicture p;
  p.Rgb = ReadPngRgb(path.string(), p.Width, p.Height);
  return p;
}

// The RGB that colour index c has under the library's EGA palette.
inline lumaplot::Rgb EgaRgb(int c) {
  return EgaColorToRgb(EgaPalette[static_cast<std::size_t>(c)]);
}

// Pixels of the rectangle (inclusive) that have the given colour.
inline int CountColor(const RgbPicture& p, int x1, int y1, int x2, int y2, lumaplot::Rgb c) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += p.At(x, y) == c;
  }
  return n;
}

}  // namespace lumaplot::testing
