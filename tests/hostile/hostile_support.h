// Running the real programs on hostile input, and reading what they showed.
//
// A run gets a scratch directory of its own as its working directory and
// writes its snapshots (one PNG per wait for a key) into a folder beside it.
// What a run showed is read from those pictures: the status line of a snapshot
// is compared with the status line this process draws itself for an expected
// text, so "the error line was shown" is checked pixel for pixel.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "support/child_process.h"
#include "support/png_reader.h"

namespace lumaplot::hostile {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// Key scripts of the main menu (items: Continue Edit Print SaveScreen
// LoadScreen Restore) and of the file-name prompt, whose field starts with the
// previous name: Home, then Del as often as a line of text holds characters.
// Del at the first column takes the character under the cursor and never
// moves, so the field is empty whatever the previous name's length (Backspace
// at the first column would wrap to the field's end).
inline std::string TypeName(const std::string& name) {
  return "Home " + std::to_string(ShortStringLength) + "*Del \"" + name + "\" Enter";
}
inline std::string SaveScreenKeys(const std::string& name) {
  return "3*Right Enter " + TypeName(name);
}
inline std::string LoadScreenKeys(const std::string& name) {
  return "4*Right Enter " + TypeName(name);
}
// Edit (the editor opens; Esc leaves it at once), then LoadText from the edit
// menu (Quit Replot Edit EraseText SaveText LoadText); the edit menu comes
// back after it, where Enter is Quit.
inline std::string LoadTextKeys(const std::string& name) {
  return "Right Enter Esc 5*Right Enter " + TypeName(name);
}

struct ProgramRun {
  testing::ChildResult Result;
  std::vector<RgbImage> Snapshots;  // in the order they were taken
};

class HostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: the library cuts file names at 80 characters.
    static int runs = 0;
    root_ = fs::temp_directory_path() /
            ("hostile-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(root_);
    fs::create_directories(Work());
  }
  void TearDown() override {
    std::error_code ignored;
    // Undo any locks a test put on its files, so that they can be removed.
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
      ::chmod(entry.path().c_str(), 0700);
    }
    fs::remove_all(root_, ignored);
  }

  fs::path Work() const { return root_ / "work"; }
  fs::path SnapshotDir() const { return root_ / "snapshots"; }

  // Runs program in Work() with the key script and environment additions.
  ProgramRun RunIn(const std::string& program, const std::vector<std::string>& args,
                   const std::string& keys, std::vector<std::string> env = {}) {
    fs::remove_all(SnapshotDir());
    env.push_back("LUMAPLOT_KEYS=" + keys);
    env.push_back("LUMAPLOT_SNAPSHOTS=" + SnapshotDir().string());
    const bool printerGiven = std::any_of(env.begin(), env.end(), [](const std::string& e) {
      return e.rfind("LUMAPLOT_PRINTER=", 0) == 0;
    });
    if (!printerGiven) env.push_back("LUMAPLOT_PRINTER=" + (root_ / "printer.prn").string());
    ProgramRun run;
    run.Result = testing::RunProgram(program, args, env, "", 60, Work().string());
    std::vector<fs::path> pictures;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SnapshotDir(), ec)) {
      pictures.push_back(entry.path());
    }
    std::sort(pictures.begin(), pictures.end());
    for (const auto& path : pictures) {
      RgbImage image;
      std::string error;
      EXPECT_TRUE(testing::ReadPng(path.string(), image, &error)) << error;
      run.Snapshots.push_back(std::move(image));
    }
    return run;
  }
  ProgramRun RunHost(const std::vector<std::string>& args, const std::string& keys,
                     std::vector<std::string> env = {}) {
    return RunIn(LUMAPLOT_HOSTILE_HOST, args, keys, std::move(env));
  }

  fs::path root_;
};

// The run ended as the library ends (status 0, not by a signal, not by the key
// script running out) and no sanitizer spoke.
inline void ExpectCleanEnd(const ProgramRun& run) {
  const auto& r = run.Result;
  EXPECT_TRUE(r.Exited) << "ended by signal " << r.Signal << "\n" << r.Stderr;
  EXPECT_EQ(r.ExitStatus, 0) << r.Stderr;
  EXPECT_EQ(r.Stderr.find("Sanitizer"), std::string::npos) << r.Stderr;
  EXPECT_EQ(r.Stderr.find("runtime error"), std::string::npos) << r.Stderr;
}

// The status line rows of a picture of the screen, as RGB bytes.
inline std::vector<std::uint8_t> StatusRows(const RgbImage& image) {
  const std::size_t row = static_cast<std::size_t>(image.Width) * 3;
  const std::size_t first = static_cast<std::size_t>(PlotBottom + 1) * row;
  return {image.Pixels.begin() + static_cast<std::ptrdiff_t>(first), image.Pixels.end()};
}
// The rows above it: the picture.
inline std::vector<std::uint8_t> PictureRows(const RgbImage& image) {
  const std::size_t row = static_cast<std::size_t>(image.Width) * 3;
  const std::size_t end = static_cast<std::size_t>(PlotBottom + 1) * row;
  return {image.Pixels.begin(), image.Pixels.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The status line as the library shows text at column 1 in attr, drawn here on
// a screen of the default adapter.
inline std::vector<std::uint8_t> ExpectedStatusLine(const std::string& text, Byte attr) {
  InitGraphMode();
  StatusMessage(1, text, attr);
  return StatusRows(FramebufferToRgb(Screen()));
}
inline std::vector<std::uint8_t> ExpectedErrorLine(const std::string& line) {
  return ExpectedStatusLine(line, ErrorAttr);
}

// The first snapshot whose status line is `status`, or -1.
inline int FindStatus(const ProgramRun& run, const std::vector<std::uint8_t>& status) {
  for (std::size_t i = 0; i < run.Snapshots.size(); ++i) {
    if (StatusRows(run.Snapshots[i]) == status) return static_cast<int>(i);
  }
  return -1;
}

// The run showed `line` in a snapshot whose picture is the one the run
// started with, and ended on that picture: a refusal that changed nothing.
inline void ExpectRefusalKeepingThePicture(const ProgramRun& run, const std::string& line) {
  ExpectCleanEnd(run);
  const int error = FindStatus(run, ExpectedErrorLine(line));
  ASSERT_GE(error, 0) << "no snapshot shows " << line;
  EXPECT_EQ(PictureRows(run.Snapshots[error]), PictureRows(run.Snapshots.front()));
  EXPECT_EQ(PictureRows(run.Snapshots.back()), PictureRows(run.Snapshots.front()));
}

inline Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Permissions do not stop root from reading or writing.
inline bool RunningAsRoot() { return ::geteuid() == 0; }

}  // namespace lumaplot::hostile
