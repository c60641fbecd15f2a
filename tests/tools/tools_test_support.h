// Helpers of the converter tests: scratch files, running a converter, and a
// picture on the emulated screen that shows any moved or recoloured pixel.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "support/child_process.h"

namespace lumaplot::testing {

using Bytes = std::vector<std::uint8_t>;

// A fresh directory removed at the end of the test.
class ToolScratch {
 public:
  ToolScratch() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumaplot-tools-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ToolScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline ChildResult RunTool(const char* tool, const std::vector<std::string>& args) {
  return RunProgram(tool, args, {"LUMAPLOT_DISPLAY=headless"});
}

// Graphics mode on an adapter (left first if it is on), status line off so
// that saving shows nothing.
inline void StartAdapter(const char* adapter) {
  CloseGraphMode();
  ::setenv("LUMAPLOT_ADAPTER", adapter, 1);
  InitGraphMode();
  StatusLineOn = false;
}

// Every pixel a colour from its position: short runs and noise, no symmetry,
// every colour of the adapter.
inline void PaintNoise(int seed) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      const int v = (x / (1 + (x + y + seed) % 5)) * 37 + y * 11 + seed * 7;
      PutPixel(x, y, (v ^ (v >> 4)) % (GetMaxColor() + 1));
    }
  }
}

}  // namespace lumaplot::testing
